#include "Pelorin/model/document/DocumentModel.h"

#include "core/structure/ReadingOrder.h"

#include <algorithm>
#include <utility>

namespace pelorin {

const DocumentModel::ReadingOrderCache& DocumentModel::readingOrder() const {
    // Every change of the project raises its revision, so the key names the source exactly.
    std::string key = revisionKey(*project_);
    std::optional<ReadingOrderCache>& cache = readingOrderCache;
    if (cache && cache->key == key)
        return *cache;
    const PDFInspection& inspection = *project_->inspection;
    if (cache && cache->inspection.sharesWith(project_->inspection)) {
        if (const auto changed =
                ReadingOrder::retag(cache->tags, inspection, cache->edits, project_->edits)) {
            cache->rolesKept = std::all_of(changed->begin(), changed->end(), [&](std::size_t at) {
                return cache->rows[at].role == cache->tags[at].role;
            });
            StructureRow::refresh(cache->rows, inspection, cache->tags, *changed);
            cache->previousKey = std::exchange(cache->key, std::move(key));
            cache->edits = project_->edits;
            return *cache;
        }
    }
    cache = readingOrderOf(*project_);
    return *cache;
}

std::string DocumentModel::revisionKey(const LocalProject& project) {
    return project.id.text() + ' ' + std::to_string(project.revision);
}

DocumentModel::ReadingOrderCache DocumentModel::readingOrderOf(const LocalProject& project) {
    std::vector<ReadingTag> tags = ReadingOrder::tags(*project.inspection, project.edits);
    std::vector<StructureRow> rows = StructureRow::ofTags(*project.inspection, tags);
    return ReadingOrderCache{.key = revisionKey(project),
                             .inspection = project.inspection,
                             .edits = project.edits,
                             .tags = std::move(tags),
                             .rows = std::move(rows),
                             .previousKey = std::nullopt,
                             .rolesKept = false};
}

DocumentModel::PreparedViews DocumentModel::prepare(const LocalProject& project) {
    auto prepared = std::make_shared<Prepared>(Prepared{readingOrderOf(project), nullptr, {}});
    prepared->overlay = std::make_shared<const ReadingOverlayModel>(
        *project.inspection, project.edits, prepared->order.tags);
    prepared->failedPages.of(project.evidence);
    return prepared;
}

const std::vector<StructureRow>& DocumentModel::structureRows() {
    static const std::vector<StructureRow> none;
    if (!project_)
        return none;
    return readingOrder().rows;
}

std::optional<StructureRow> DocumentModel::selectedRow() {
    if (!selectedNode_)
        return std::nullopt;
    const std::vector<StructureRow>& rows = structureRows();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const StructureRow& row) {
        return row.id == *selectedNode_;
    });
    if (found == rows.end())
        return std::nullopt;
    return *found;
}

} // namespace pelorin
