#include "Pelorin/ui/advisories/AdvisoryRunner.h"

#include "core/model/PDFInspection.h"

namespace pelorin {

AdvisoryRunner::~AdvisoryRunner() {
    running_.cancel();
}

std::string AdvisoryRunner::key(const std::optional<LocalProject>& project) {
    if (!project)
        return "|-1";
    const auto& structure = project->edits.structure;
    const std::string count = structure ? std::to_string(structure->size()) : "-1";
    return project->inspection->sha256 + "|" + count;
}

void AdvisoryRunner::run(const std::string& key) {
    if (key_ == key)
        return;
    key_ = key;
    running_.cancel();
    running_ = refresh_();
}

} // namespace pelorin
