#include "Pelorin/model/structure/ParentChoices.h"

#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include <utility>

namespace pelorin {

ParentChoices::ParentChoices(const StructureWorkspaceModel& workspace,
                             std::shared_ptr<const std::vector<std::size_t>> candidates,
                             const std::optional<std::string>& without)
    : workspace_(&workspace), candidates_(std::move(candidates)) {
    if (!without)
        return;
    const auto& plan = workspace_->plan();
    for (std::size_t place = 0; place < candidates_->size(); ++place)
        if (plan[(*candidates_)[place]].id == *without) {
            skipped_ = place;
            return;
        }
}

std::size_t ParentChoices::size() const {
    return 1 + candidates_->size() - (skipped_ ? 1 : 0);
}

std::optional<std::size_t> ParentChoices::position(std::size_t row) const {
    std::size_t place = row - 1;
    if (skipped_ && place >= *skipped_)
        ++place;
    if (place >= candidates_->size() || (*candidates_)[place] >= workspace_->plan().size())
        return std::nullopt;
    return (*candidates_)[place];
}

std::string ParentChoices::label(std::size_t row) const {
    if (row == 0)
        return "Document root";
    const auto found = position(row);
    return found ? workspace_->parentName(workspace_->plan()[*found]) : std::string();
}

std::string ParentChoices::value(std::size_t row) const {
    if (row == 0)
        return {};
    const auto found = position(row);
    return found ? workspace_->plan()[*found].id : std::string();
}

} // namespace pelorin
