#include "core/structure/ReadingOverlayModel.h"

#include "core/structure/ContentItemQueries.h"
#include "core/structure/ReadingOrder.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace pelorin {
namespace {

// Page content that no tag holds: the engine's unmarked content, or, for a structure plan of a
// PDF without tags, the content the plan leaves unassigned.
std::vector<PDFMark> untaggedMarks(const PDFInspection& inspection, const PDFEdits& edits) {
    if (!edits.structure || !inspection.nodes.empty())
        return inspection.unmarked.value_or(std::vector<PDFMark>{});
    std::unordered_set<std::string_view> assigned;
    for (const StructureItem& item : *edits.structure)
        assigned.insert(item.content.begin(), item.content.end());
    std::vector<PDFMark> marks;
    visitCoveredContent(inspection, assigned, [&](const PDFContentItem& item) {
        if (!assigned.contains(item.id))
            marks.push_back({item.page, item.kind, item.text, item.bounds, std::nullopt});
    });
    return marks;
}

std::optional<std::string> reasonOf(const PDFInspection& inspection, const PDFEdits& edits) {
    if (inspection.marksReason && !inspection.marksReason->empty())
        return inspection.marksReason;
    if (inspection.nodeMarks || edits.structure)
        return std::nullopt;
    return "This project was inspected before page mapping existed. Reopen the PDF to map its "
           "tags.";
}

} // namespace

ReadingOverlayModel::ReadingOverlayModel(const PDFInspection& inspection, const PDFEdits& edits)
    : ReadingOverlayModel(inspection, edits, ReadingOrder::tags(inspection, edits)) {}

ReadingOverlayModel::ReadingOverlayModel(const PDFInspection& inspection, const PDFEdits& edits,
                                         std::vector<ReadingTag> tags)
    : reason_(reasonOf(inspection, edits)) {
    std::vector<PDFMark> untagged = untaggedMarks(inspection, edits);
    std::size_t markCount = untagged.size();
    for (const ReadingTag& tag : tags)
        markCount += tag.marks.size();
    entries_.reserve(markCount);
    sequence_.reserve(tags.size());
    for (ReadingTag& tag : tags) {
        if (tag.parent)
            children_[*tag.parent].push_back(tag.id);
        if (!tag.parent || tag.role == "Document")
            roots_.insert(tag.id);
        if (tag.role == "Artifact" || tag.marks.empty())
            continue;
        sequence_.push_back(tag.id);
        const auto number = static_cast<std::int64_t>(sequence_.size());
        for (std::size_t index = 0; index < tag.marks.size(); ++index)
            entries_.push_back({tag.id + "#" + std::to_string(index), tag.id, number, tag.role,
                                std::move(tag.marks[index])});
    }
    for (std::size_t index = 0; index < untagged.size(); ++index)
        entries_.push_back({"untagged#" + std::to_string(index), std::nullopt, std::nullopt,
                            "Untagged", std::move(untagged[index])});
}

std::optional<std::size_t>
ReadingOverlayModel::indexOf(const std::optional<std::string>& tagID) const {
    if (!tagID)
        return std::nullopt;
    const auto found = std::ranges::find(sequence_, *tagID);
    if (found == sequence_.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - sequence_.begin());
}

std::optional<std::int64_t>
ReadingOverlayModel::number(const std::optional<std::string>& tagID) const {
    const auto index = indexOf(tagID);
    return index ? std::optional(static_cast<std::int64_t>(*index) + 1) : std::nullopt;
}

std::optional<std::string> ReadingOverlayModel::step(const std::optional<std::string>& tagID,
                                                     std::int64_t offset) const {
    if (sequence_.empty())
        return std::nullopt;
    const auto index = indexOf(tagID);
    if (!index)
        return offset >= 0 ? sequence_.front() : sequence_.back();
    const auto count = static_cast<std::int64_t>(sequence_.size());
    const auto from = static_cast<std::int64_t>(*index);
    // Compared without adding to the offset, which may be any 64-bit value.
    if (offset >= 0 ? offset > count - 1 - from : offset < -from)
        return std::nullopt;
    return sequence_[static_cast<std::size_t>(from + offset)];
}

std::set<std::string>
ReadingOverlayModel::highlighted(const std::optional<std::string>& tagID) const {
    if (!tagID || (roots_.contains(*tagID) && !indexOf(tagID)))
        return {};
    std::set<std::string> reached{*tagID};
    std::vector<const std::string*> stack{&*tagID};
    while (!stack.empty()) {
        const auto children = children_.find(*stack.back());
        stack.pop_back();
        if (children == children_.end())
            continue;
        for (const std::string& child : children->second)
            if (reached.insert(child).second)
                stack.push_back(&child);
    }
    return reached;
}

std::optional<std::int64_t>
ReadingOverlayModel::firstPage(const std::optional<std::string>& tagID) const {
    const std::set<std::string> tags = highlighted(tagID);
    for (const ReadingOverlayEntry& entry : entries_)
        if (entry.tagID && tags.contains(*entry.tagID))
            return entry.mark.page;
    return std::nullopt;
}

} // namespace pelorin
