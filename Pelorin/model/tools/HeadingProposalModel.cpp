#include "Pelorin/model/tools/HeadingProposalModel.h"

#include <algorithm>

namespace pelorin {

HeadingProposalModel::HeadingProposalModel(HeadingOutlineProposal proposal, Add add,
                                           std::function<void()> dismiss, QObject* parent)
    : QObject(parent), proposal_(std::move(proposal)), add_(std::move(add)),
      dismiss_(std::move(dismiss)) {}

std::string HeadingProposalModel::summary() const {
    return std::to_string(proposal_.headings.size()) + " proposed. " +
           std::to_string(proposal_.alreadyBookmarked) + " already have a bookmark. " +
           std::to_string(proposal_.skipped) +
           " have no text or page. Check that each tag really is a heading.";
}

std::string HeadingProposalModel::detail(const HeadingProposal& heading) {
    return "H" + std::to_string(heading.level) + " · Page " + std::to_string(heading.page);
}

std::string HeadingProposalModel::accessibleName(const HeadingProposal& heading) {
    return "Heading level " + std::to_string(heading.level) + ", page " +
           std::to_string(heading.page) + ": " + heading.title;
}

int HeadingProposalModel::indent(const HeadingProposal& heading) {
    return static_cast<int>(std::max<std::int64_t>(heading.level - 1, 0) * 12);
}

std::string HeadingProposalModel::addLabel() const {
    return "Add " + std::to_string(selected_.size()) + " to bookmarks";
}

void HeadingProposalModel::setSelected(const std::string& id, bool on) {
    const bool changed = on ? selected_.insert(id).second : selected_.erase(id) > 0;
    if (changed)
        emit selectionChanged();
}

void HeadingProposalModel::selectAll() {
    std::set<std::string> all;
    for (const HeadingProposal& heading : proposal_.headings)
        all.insert(heading.id);
    selected_ = std::move(all);
    emit selectionChanged();
}

void HeadingProposalModel::clear() {
    selected_.clear();
    emit selectionChanged();
}

void HeadingProposalModel::add() {
    if (!canAdd())
        return;
    add_(HeadingOutline::approved(proposal_, selected_));
    dismiss_();
}

void HeadingProposalModel::close() {
    dismiss_();
}

} // namespace pelorin
