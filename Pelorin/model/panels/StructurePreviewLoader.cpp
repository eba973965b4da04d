#include "Pelorin/model/panels/StructurePreviewLoader.h"

#include "core/structure/StructurePreview.h"

namespace pelorin {

std::vector<StructurePreviewRow>
StructurePreviewLoader::load(const std::optional<LocalProject>& project) {
    if (!project)
        return {};
    return StructurePreview::rows(*project->inspection, project->edits);
}

bool StructurePreviewLoader::follow(const std::optional<LocalProject>& project) {
    Version version;
    if (project)
        version.emplace(project->id, project->revision);
    if (loaded_ && *loaded_ == version)
        return false;
    rows_ = load(project);
    loaded_ = std::move(version);
    return true;
}

} // namespace pelorin
