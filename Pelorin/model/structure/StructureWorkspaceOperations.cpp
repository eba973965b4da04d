/*
 * Changes the structure plan in response to the workspace's editing commands and hands the result
 * to the host on saving. Most operations first carry the typed fields into the plan with
 * `apply()`, look the selected element up afterwards because that may change the plan, and build
 * the new plan in a local copy. The copy replaces the plan through `setPlan` once the
 * `StructurePlan` calls run under `reporting` have not thrown, so a refused edit leaves only a
 * message. `move` instead swaps two elements in place, and `addContainer` and `remove` do not
 * apply the fields first.
 */
#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include "core/base/LocalError.h"
#include "core/base/Uuid.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

constexpr const char* movedInsideItself = "An element can't be moved inside itself.";
constexpr const char* clearAlternativesFirst =
    "Review and clear combined text alternatives before splitting.";
constexpr const char* splitLeafOnly = "Split a leaf text element without table attributes or text "
                                      "alternatives. Review those properties first.";

bool isWorkspaceCell(const StructureItem& element) {
    return element.role == "TH" || element.role == "TD";
}

// An empty string counts as no text, the same as an absent value.
bool hasWorkspaceText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// `element` must be a reference into `plan`'s own storage, since its position is worked out from
// its address; a copy of the element would give a meaningless index.
std::size_t workspacePlanIndex(const std::vector<StructureItem>& plan,
                               const StructureItem& element) {
    return static_cast<std::size_t>(&element - plan.data());
}

} // namespace

// Siblings need not be adjacent in the plan, so their plan positions are collected first. With
// siblings at 1, 4 and 6 and the selection at 4, `own` is 1; direction -1 gives target 0 and swaps
// positions 1 and 4.
void StructureWorkspaceModel::move(int direction) {
    const StructureItem* element = find(selected_);
    if (!element)
        return;
    std::vector<std::size_t> siblings;
    std::size_t own = 0;
    for (std::size_t index = 0; index < plan_->size(); ++index) {
        if ((*plan_)[index].parent != element->parent)
            continue;
        if (&(*plan_)[index] == element)
            own = siblings.size();
        siblings.push_back(index);
    }
    const auto target = static_cast<std::ptrdiff_t>(own) + direction;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(siblings.size()))
        return;
    // Swapped in place: a long plan is not copied to move one element. In a plan that passed
    // validation ids are distinct and parents form a tree, so the two elements' blocks of rows
    // trade places as they stand; otherwise the list is worked out again.
    const bool tree = validatedAgainst_.has_value();
    // `swapRowBlocks` expects the earlier listed sibling first, whichever way the move goes.
    const std::size_t first = std::min(siblings[own], siblings[static_cast<std::size_t>(target)]);
    const std::size_t second = std::max(siblings[own], siblings[static_cast<std::size_t>(target)]);
    // This may copy a shared plan, after which `element` could point into the old one. From here
    // on only positions are used, and they hold in either.
    std::vector<StructureItem>& plan = writablePlan();
    std::swap(plan[first], plan[second]);
    if (tree && swapRowBlocks(first, second)) {
        planReplaced();
        announcePlan();
    } else {
        refreshOverlay();
    }
}

// Counts siblings the same way as `move`, so the button is enabled exactly when `move` would find
// a sibling to swap with.
bool StructureWorkspaceModel::canMove(int direction) const {
    const StructureItem* element = find(selected_);
    if (!element)
        return false;
    std::ptrdiff_t own = 0;
    std::ptrdiff_t count = 0;
    for (const StructureItem& sibling : *plan_) {
        if (sibling.parent != element->parent)
            continue;
        if (&sibling == element)
            own = count;
        ++count;
    }
    const std::ptrdiff_t target = own + direction;
    return target >= 0 && target < count;
}

// `from` and `to` are positions in the list as it was shown, so the row ids are noted before
// `apply()`, which can change a parent and with it the list order. Only the first entry of `from`
// is moved.
void StructureWorkspaceModel::drag(const std::vector<std::int64_t>& from, std::int64_t to) {
    std::vector<std::string> rows;
    for (const std::size_t index : orderedIndices())
        rows.push_back((*plan_)[index].id);
    if (!apply())
        return;
    const PDFInspection* checked = inspection();
    const auto count = static_cast<std::int64_t>(rows.size());
    // An empty list ends here too: with a count of 0, a first position of 0 or more is already out
    // of range, so `rows.back()` below has a row to read.
    if (from.empty() || from.front() < 0 || from.front() >= count || to < 0 || !checked)
        return;
    // Parents as they stand now that the fields are applied.
    const auto parentOf = [this](const std::string& id) {
        const StructureItem* element = find(id);
        return element ? element->parent : std::nullopt;
    };
    const std::string& moved = rows[static_cast<std::size_t>(from.front())];
    // The parent for a drop after the last row: with 5 rows, `to` = 5 skips the block below,
    // leaving `before` empty and this parent in place.
    std::optional<std::string> parent = parentOf(rows.back());
    std::optional<std::string> before;
    if (to < count) {
        const std::string& target = rows[static_cast<std::size_t>(to)];
        if (auto targetParent = parentOf(target))
            parent = std::move(targetParent);
        before = target;
    }
    std::vector<StructureItem> next = StructurePlan::moving(moved, before, parent, *plan_);
    if (next == *plan_) {
        setError(movedInsideItself);
        return;
    }
    if (!reporting([&] { StructurePlan::validate(next, *checked); }))
        return;
    setPlan(std::move(next));
    setError(std::nullopt);
    if (selected_ == moved)
        load();
    else
        setSelected(moved);
}

void StructureWorkspaceModel::combine() {
    if (!apply())
        return;
    const PDFInspection* checked = inspection();
    if (!selected_ || !checked)
        return;
    std::vector<StructureItem> next;
    // Both steps run inside one `reporting` call, so a LocalError from either leaves the plan as
    // `apply()` left it.
    if (!reporting([&] {
            next = StructurePlan::combining(*selected_, *plan_, *checked);
            StructurePlan::validate(next, *checked);
        }))
        return;
    setPlan(std::move(next));
    setError(std::nullopt);
    load();
}

// An element with recorded merges is separated again. Otherwise its first content item stays and
// the remaining ones move to a new element right after it.
void StructureWorkspaceModel::split() {
    if (!apply())
        return;
    const PDFInspection* checked = inspection();
    const StructureItem* element = find(selected_);
    if (!checked || !element)
        return;
    if (element->merges && !element->merges->empty()) {
        setPlan(StructurePlan::separating(element->id, *plan_, *checked));
        load();
        return;
    }
    if (element->content.size() < 2)
        return;
    if (hasWorkspaceText(element->alt) || hasWorkspaceText(element->actualText)) {
        setError(clearAlternativesFirst);
        return;
    }
    // A copied cell would add a cell to its row and change the table's grid.
    if (isWorkspaceCell(*element)) {
        setError(splitLeafOnly);
        return;
    }
    std::vector<StructureItem> next = *plan_;
    const std::size_t index = workspacePlanIndex(*plan_, *element);
    // Copied before the original is cut down, so the role, parent and other properties carry over.
    // Content a, b, c becomes a in the original and b, c in the copy, which needs an id of its
    // own. Children keep referring to the original's id and stay with it.
    StructureItem rest = next[index];
    rest.id = Uuid::random().text();
    rest.content.erase(rest.content.begin());
    next[index].content.resize(1);
    next.insert(next.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(rest));
    if (!reporting([&] { StructurePlan::validate(next, *checked); }))
        return;
    setPlan(std::move(next));
}

// The new element goes to the end of the plan, which makes it the last sibling beside the
// selection, or a top-level element when nothing is selected. The plan is set before the selection
// so that the new id can be found. Selecting it applies the fields of the element being left.
void StructureWorkspaceModel::addContainer() {
    if (!prepared_)
        return;
    const StructureItem* element = find(selected_);
    std::string id = Uuid::random().text();
    std::vector<StructureItem> next = *plan_;
    next.push_back(StructureItem::make(id, "Sect", element ? element->parent : std::nullopt, {}));
    setPlan(std::move(next));
    setSelected(std::move(id));
}

void StructureWorkspaceModel::remove() {
    const PDFInspection* checked = inspection();
    if (!selected_ || !checked)
        return;
    std::vector<std::string> remaining;
    std::size_t position = 0;
    // Taken from the old plan, while the selected element still has a place in the list. With rows
    // A, B, C, removing B gives position 1 and selects A; removing A gives position 0 and selects
    // B; removing a sole row leaves nothing selected.
    for (const std::size_t index : orderedIndices()) {
        const StructureItem& element = (*plan_)[index];
        if (element.id == *selected_)
            position = remaining.size();
        else
            remaining.push_back(element.id);
    }
    std::vector<StructureItem> next;
    if (!reporting([&] { next = StructurePlan::removingEmpty(*selected_, *plan_, *checked); }))
        return;
    setPlan(std::move(next));
    setError(std::nullopt);
    std::optional<std::string> following;
    if (!remaining.empty())
        following = remaining[position > 0 ? position - 1 : 0];
    // The removed element's typed fields are dropped, not applied anywhere.
    restoreSelection(std::move(following));
    load();
}

// Tries the removal and drops the result, so the button follows the same conditions as `remove`.
// Each call does the work of a whole removal.
bool StructureWorkspaceModel::canRemove() const {
    const PDFInspection* checked = inspection();
    if (!find(selected_) || !checked)
        return false;
    try {
        StructurePlan::removingEmpty(*selected_, *plan_, *checked);
    } catch (const LocalError&) {
        return false;
    }
    return true;
}

void StructureWorkspaceModel::splitRuns() {
    if (!apply())
        return;
    const PDFInspection* checked = inspection();
    const StructureItem* element = find(selected_);
    if (!checked || !element || element->content.size() != 1)
        return;
    std::optional<PDFContentItem> source;
    for (PDFContentItem& candidate : allContentItems(*checked)) {
        if (candidate.id == element->content.front()) {
            source = std::move(candidate);
            break;
        }
    }
    // A content item without runs is left as it is, with no message.
    if (!source || !source->children || source->children->empty())
        return;
    // Children name their parent by id, and only the first piece keeps it, so they would all end
    // up under the first run. Text alternatives are refused below because each piece, being a
    // copy, would repeat them.
    const bool parentOfOthers = std::any_of(plan_->begin(), plan_->end(), [&](const auto& other) {
        return other.parent == element->id;
    });
    if (hasWorkspaceText(element->alt) || hasWorkspaceText(element->actualText) || parentOfOthers ||
        isWorkspaceCell(*element)) {
        setError(splitLeafOnly);
        return;
    }
    const std::vector<PDFContentItem>& runs = *source->children;
    // There is at least one run here, so the subtraction cannot wrap. Three runs need two new ids:
    // the first piece keeps the element's id, which keeps the selection valid.
    const std::vector<Uuid> ids = Uuid::random(runs.size() - 1);
    std::vector<StructureItem> pieces;
    pieces.reserve(runs.size());
    for (std::size_t index = 0; index < runs.size(); ++index) {
        StructureItem piece = *element;
        if (index > 0)
            piece.id = ids[index - 1].text();
        piece.content = {runs[index].id};
        pieces.push_back(std::move(piece));
    }
    std::vector<StructureItem> next = *plan_;
    // `element` points into `*plan_`, not into the copy, so its index is worked out there and used
    // in `next`, where the positions are still the same.
    const auto at =
        next.begin() + static_cast<std::ptrdiff_t>(workspacePlanIndex(*plan_, *element));
    // `erase` returns the place after the removed element, where the pieces go in: x, E, y with
    // three runs becomes x, E, E1, E2, y.
    next.insert(next.erase(at), pieces.begin(), pieces.end());
    if (!reporting([&] { StructurePlan::validate(next, *checked); }))
        return;
    setPlan(std::move(next));
    load();
}

// The fields are applied before `changed()` is asked, so an edit that was typed but not yet
// applied still counts as a change. Fields that do not validate stop the save.
bool StructureWorkspaceModel::save() {
    if (!apply())
        return false;
    if (!changed())
        return true;
    return reporting([&] {
        host_.applyStructure(*plan_, notes_.empty() ? std::nullopt : std::optional(notes_));
    });
}

} // namespace pelorin
