/*
 * Edits one table of a structure plan as a grid of cells, on a private copy of the plan with undo
 * and redo stacks. The table operations are wrapped as transforms and go through `change`, which
 * swaps in the new plan once it has been validated. `rebuildGrid` derives the grid, cell positions
 * and cell texts from `plan_` at once, while `refreshOverlay` posts the page overlay's work and
 * takes the result later, matched by request number. The constructor builds the grid; `shown`
 * first asks for the overlay and fixes the plan that `cancel` compares with. Listeners learn of
 * new state from `changed`.
 */
#include "Pelorin/model/structure/TableWorkspaceModel.h"

#include "Pelorin/model/shell/Executor.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "core/structure/PlanIndex.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace pelorin {
namespace {

// The role and scope each entry of the "Set cell role" menu gives the selected cells; a data
// cell's scope becomes the empty text.
std::pair<const char*, const char*> tableRoleAndScope(TableWorkspaceModel::CellRole role) {
    switch (role) {
    case TableWorkspaceModel::CellRole::data:
        return {"TD", ""};
    case TableWorkspaceModel::CellRole::columnHeader:
        return {"TH", "Column"};
    case TableWorkspaceModel::CellRole::rowHeader:
        return {"TH", "Row"};
    case TableWorkspaceModel::CellRole::rowAndColumnHeader:
        return {"TH", "Both"};
    }
    // A value outside the four enumerators is treated as a data cell.
    return {"TD", ""};
}

// The grid's slot rows. Qt's `slots` keyword is a macro, which the grid's accessor of that name
// must not meet.
#pragma push_macro("slots")
#undef slots
const std::vector<std::vector<std::string>>& tableSlotRows(const TableGrid& grid) {
    return grid.slots();
}
#pragma pop_macro("slots")

// The separator goes in once something has been joined, so no parts give an empty text and "a",
// "b" with ", " give "a, b". An empty part after the first text would still bring a separator,
// which is why the callers drop empty texts beforehand.
std::string tableJoined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty())
            joined += separator;
        joined += part;
    }
    return joined;
}

} // namespace

// `plan` must not be null, since it is copied here. `plan_` is declared before `given_`, so the
// copy is made before the pointer is moved away.
TableWorkspaceModel::TableWorkspaceModel(Shared<PDFInspection> inspection, Executor& preparation,
                                         Label label, CanEdit canEdit, Save save,
                                         std::shared_ptr<const Plan> plan, std::string tableID,
                                         QObject* parent)
    : QObject(parent), inspection_(std::move(inspection)), preparation_(preparation),
      label_(std::move(label)), canEdit_(std::move(canEdit)), save_(std::move(save)), plan_(*plan),
      tableID_(std::move(tableID)), given_(std::move(plan)), overlayKey_(Uuid::random().text()) {
    rebuildGrid();
}

TableWorkspaceModel::~TableWorkspaceModel() = default;

void TableWorkspaceModel::shown() {
    // The plan as handed over serves as the original and for the overlay while nothing has
    // changed it.
    auto shownPlan = plan_ == *given_ ? given_ : std::make_shared<const Plan>(plan_);
    if (!original_)
        original_ = shownPlan;
    refreshOverlay(std::move(shownPlan));
    emit changed();
}

// Without a callback, editing counts as refused.
bool TableWorkspaceModel::canEdit() const {
    return canEdit_ && canEdit_();
}

std::vector<TableWorkspaceModel::TableEntry> TableWorkspaceModel::tables() const {
    std::vector<TableEntry> found;
    // The number is read before the entry is added: the third Table finds two entries and gets 2 +
    // 1 = 3.
    for (const StructureItem& item : plan_)
        if (item.role == "Table")
            found.push_back({item.id, static_cast<int>(found.size()) + 1});
    return found;
}

// The `cell` pointer of the result leads into `grid_`, so it must not be kept past the next
// `rebuildGrid`.
std::optional<TableWorkspaceModel::Slot> TableWorkspaceModel::slot(std::int64_t row,
                                                                   std::int64_t column) const {
    if (!grid_ || row < 0 || column < 0)
        return std::nullopt;
    const std::vector<std::vector<std::string>>& rows = tableSlotRows(*grid_);
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    // The column is checked against its own row, so rows of unequal length are handled.
    if (r >= rows.size() || c >= rows[r].size())
        return std::nullopt;
    Slot found;
    found.id = rows[r][c];
    found.selected = selection_.contains(found.id);
    // For a cell that starts at row 0, column 1 and spans two columns, the slot at column 1 gets
    // the cell. The slot at column 2 has the same id but fails the comparison below, so its `cell`
    // stays null and marks a continuation.
    if (const auto position = cellPositions_.find(found.id); position != cellPositions_.end()) {
        const TableGrid::Cell& cell = grid_->cells().at(position->second);
        if (cell.row == row && cell.column == column)
            found.cell = &cell;
    }
    return found;
}

// Builds an index of the whole plan for this one call. `rebuildGrid` labels many cells and passes
// its own index to the other overload instead.
std::string TableWorkspaceModel::contentLabel(const StructureItem& item, int depth) const {
    const PlanIndex index(plan_);
    return contentLabel(item, depth, index);
}

std::string TableWorkspaceModel::contentLabel(const StructureItem& item, int depth,
                                              const PlanIndex& index) const {
    std::string own = label_ ? label_(item) : std::string();
    // An element's own text hides whatever its children hold. The depth test bounds the recursion:
    // an element at depth 99 still asks its children, one at depth 100 answers with its own text
    // alone, which is empty here.
    if (!own.empty() || depth > contentDepthLimit)
        return own;
    std::vector<std::string> parts;
    for (const std::size_t child : index.childrenOf(item.id)) {
        std::string text = contentLabel(plan_[child], depth + 1, index);
        if (!text.empty())
            parts.push_back(std::move(text));
    }
    return tableJoined(parts, " \u00B7 ");
}

// An unknown id gets a shared empty text, so a reference can be returned in both cases. A
// reference to a known cell's text lasts until the next `rebuildGrid` clears the map.
const std::string& TableWorkspaceModel::cellText(const std::string& cellID) const {
    static const std::string none;
    const auto found = cellTexts_.find(cellID);
    return found == cellTexts_.end() ? none : found->second;
}

// Walks the grid's cells instead of the selection, because the selection is a set sorted by id and
// would give another order.
std::string TableWorkspaceModel::cellContents() const {
    if (!grid_ || selection_.empty())
        return {};
    const PlanIndex index(plan_);
    std::vector<std::string> entries;
    for (const TableGrid::Cell& cell : grid_->cells()) {
        if (!selection_.contains(cell.id()))
            continue;
        // Rows and columns are stored from 0 and shown from 1: a TD at row 0, column 1 begins with
        // "TD · Row 1, column 2".
        std::string entry = cell.item.role + " \u00B7 Row " + std::to_string(cell.row + 1) +
                            ", column " + std::to_string(cell.column + 1) + "\n";
        std::string own = label_ ? label_(cell.item) : std::string();
        if (!own.empty()) {
            entry += own;
        } else {
            // Unlike `contentLabel`, this looks one level down and no further, and puts each
            // child's text on its own line.
            std::vector<std::string> lines;
            for (const std::size_t child : index.childrenOf(cell.id()))
                if (std::string text = label_ ? label_(plan_[child]) : std::string(); !text.empty())
                    lines.push_back(std::move(text));
            entry += tableJoined(lines, "\n");
        }
        entries.push_back(std::move(entry));
    }
    return tableJoined(entries, "\n\n");
}

std::string TableWorkspaceModel::summary() const {
    const auto table =
        std::ranges::find_if(plan_, [&](const StructureItem& item) { return item.id == tableID_; });
    return table == plan_.end() ? std::string() : table->summary.value_or(std::string());
}

const std::string& TableWorkspaceModel::followed() const {
    return focusedCell_ ? *focusedCell_ : tableID_;
}

// Gives no page until a first overlay has arrived; after that the answer may come from the
// previous overlay while a newer one is being worked out.
std::optional<std::int64_t> TableWorkspaceModel::page() const {
    return overlay_ ? overlay_->firstPage(followed()) : std::nullopt;
}

bool TableWorkspaceModel::canSetRole() const {
    return !selection_.empty() && canEdit();
}

bool TableWorkspaceModel::canMerge() const {
    return selection_.size() >= 2 && canEdit();
}

bool TableWorkspaceModel::canSplit() const {
    return selection_.size() == 1 && canEdit();
}

bool TableWorkspaceModel::canJoin() const {
    return tables().size() >= 2 && canEdit();
}

std::vector<TableWorkspaceModel::TableEntry> TableWorkspaceModel::joinTargets() const {
    std::vector<TableEntry> targets = tables();
    std::erase_if(targets, [&](const TableEntry& entry) { return entry.id == tableID_; });
    return targets;
}

// Choosing the table already shown keeps the selection. The overlay is not asked for again, since
// it is built from the whole plan and not from one table; the page follows the new table because
// the focus is cleared.
void TableWorkspaceModel::selectTable(const std::string& tableID) {
    if (tableID == tableID_)
        return;
    tableID_ = tableID;
    selection_.clear();
    focusedCell_.reset();
    error_.reset();
    rebuildGrid();
    emit changed();
}

// Adding a cell focuses it. Removing one moves the focus to the first remaining id in string
// order, not to the cell picked before: with "a", "b" and "c" selected, removing "a" focuses "b".
void TableWorkspaceModel::toggle(const std::string& id) {
    if (selection_.erase(id) > 0) {
        if (selection_.empty())
            focusedCell_.reset();
        else
            focusedCell_ = *selection_.begin();
    } else {
        selection_.insert(id);
        focusedCell_ = id;
    }
    emit changed();
}

// Climbs from the picked tag to the nearest element that is a cell of the shown table. A tag
// outside that table reaches the root or the limit and changes nothing.
void TableWorkspaceModel::selectFromPage(const std::string& tagID) {
    const PlanIndex index(plan_);
    std::string current = tagID;
    for (int examined = 0; examined < pageClickLimit; ++examined) {
        if (cellPositions_.contains(current)) {
            toggle(current);
            return;
        }
        const StructureItem* item = index.find(current);
        if (!item || !item->parent)
            return;
        current = *item->parent;
    }
}

// The transform works on a const plan and its result is held apart until validation passes, so a
// refusal leaves the plan, selection and both stacks as they were and sets the error alone.
void TableWorkspaceModel::change(const Transform& transform) {
    if (!canEdit()) {
        fail(unavailable);
        return;
    }
    Plan result;
    try {
        result = transform(plan_);
        StructurePlan::validate(result, *inspection_);
    } catch (const LocalError& refusal) {
        fail(refusal.sentence());
        return;
    }
    // An operation that gives back an equal plan adds no undo step and keeps the redo stack, yet
    // it still clears the selection and the error.
    const bool same = result == plan_;
    if (!same) {
        // The old plan is moved, not copied, so `plan_` must be refilled before anything reads it.
        // At the limit, the 51st entry pushes out the oldest.
        history_.push_back(std::move(plan_));
        if (history_.size() > historyLimit)
            history_.erase(history_.begin());
        future_.clear();
        plan_ = std::move(result);
    }
    selection_.clear();
    error_.reset();
    if (!same)
        planChanged();
    emit changed();
}

void TableWorkspaceModel::setRole(CellRole role) {
    const auto [code, scope] = tableRoleAndScope(role);
    const std::set<std::string> selected = selection_;
    change([&](const Plan& plan) {
        Plan result = plan;
        for (StructureItem& item : result)
            if (selected.contains(item.id)) {
                item.role = code;
                item.scope = scope;
            }
        return result;
    });
}

void TableWorkspaceModel::merge() {
    const std::set<std::string> selected = selection_;
    // Capturing by reference is sound because `change` runs the transform before it returns and
    // does not store it.
    change([&](const Plan& plan) { return TableGrid::merge(plan, tableID_, selected); });
}

void TableWorkspaceModel::split() {
    if (selection_.empty())
        return;
    // Takes the first selected id in string order; `canSplit` offers the operation when exactly
    // one cell is selected.
    const std::string cellID = *selection_.begin();
    // The tags of the PDF, which a split keeps apart from the elements it adds.
    std::unordered_set<std::string> existing;
    for (const PDFNode& node : inspection_->nodes)
        existing.insert(node.id);
    change([&](const Plan& plan) { return TableGrid::split(plan, tableID_, cellID, existing); });
}

void TableWorkspaceModel::associateHeaders() {
    change([&](const Plan& plan) { return TableGrid::associateHeaders(plan, tableID_); });
}

void TableWorkspaceModel::join(const std::string& secondTableID) {
    // The shown table is passed first, and `tableID_` keeps its id after the join.
    change([&](const Plan& plan) { return TableGrid::join(plan, tableID_, secondTableID); });
}

void TableWorkspaceModel::separateLastSection() {
    change([&](const Plan& plan) { return TableGrid::separateLastSection(plan, tableID_); });
}

// The ends of both stacks are the plans nearest to the current one. With history A, B and plan C,
// undo leaves history A, plan B and future C.
void TableWorkspaceModel::undo() {
    if (history_.empty())
        return;
    future_.push_back(std::move(plan_));
    plan_ = std::move(history_.back());
    history_.pop_back();
    selection_.clear();
    error_.reset();
    planChanged();
    emit changed();
}

// No limit check is needed: redo gives back an entry that undo took from `history_`, so the two
// stacks together never exceed the limit.
void TableWorkspaceModel::redo() {
    if (future_.empty())
        return;
    history_.push_back(std::move(plan_));
    plan_ = std::move(future_.back());
    future_.pop_back();
    selection_.clear();
    error_.reset();
    planChanged();
    emit changed();
}

// Changes the plan in place without adding to `history_`, so typing is no undo step of its own. A
// later undo moves the plan with the summary to `future_`, where redo finds it again.
void TableWorkspaceModel::setSummary(const std::string& text) {
    const auto table =
        std::ranges::find_if(plan_, [&](const StructureItem& item) { return item.id == tableID_; });
    if (table == plan_.end())
        return;
    std::optional<std::string> summary;
    if (!text.empty())
        summary = Text::graphemePrefix(text, summaryLimit);
    // Text typed past the limit is cut to the same prefix as before, so it ends here and the redo
    // stack survives.
    if (summary == table->summary)
        return;
    table->summary = std::move(summary);
    // A redo would replace the plan holding the typed summary by one without it.
    future_.clear();
    // The grid holds copies of the cells and the reading overlay places content: neither shows
    // a summary, so typing one rebuilds neither.
    emit changed();
}

TableWorkspaceModel::Leaving TableWorkspaceModel::cancel() {
    // Plans are compared by value, so edits that were undone do not count as changes. Before
    // `shown` there is no original, and the answer is to confirm.
    if (original_ && plan_ == *original_)
        return Leaving::close;
    confirmCancel_ = true;
    emit changed();
    return Leaving::confirm;
}

void TableWorkspaceModel::keepEditing() {
    if (!confirmCancel_)
        return;
    confirmCancel_ = false;
    emit changed();
}

bool TableWorkspaceModel::back() {
    if (!canEdit()) {
        fail(unavailable);
        return false;
    }
    // A refusal leaves the edited plan and its history in place, so the user can correct it and
    // try again.
    try {
        if (save_)
            save_(plan_);
    } catch (const LocalError& refusal) {
        fail(refusal.sentence());
        return false;
    }
    return true;
}

void TableWorkspaceModel::planChanged() {
    rebuildGrid();
    // The executor gets its own copy, so edits made meanwhile cannot alter the plan it is reading.
    refreshOverlay(std::make_shared<const Plan>(plan_));
}

void TableWorkspaceModel::rebuildGrid() {
    // Everything derived is cleared first. If the grid is refused, `slot` finds no position,
    // `cellText` gives empty texts and a click on the page matches no cell, instead of answering
    // from the previous grid.
    grid_.reset();
    gridError_.clear();
    cellPositions_.clear();
    cellTexts_.clear();
    const PlanIndex index(plan_);
    try {
        grid_.emplace(plan_, index, tableID_);
    } catch (const LocalError& refusal) {
        gridError_ = refusal.sentence();
        return;
    }
    const std::vector<TableGrid::Cell>& cells = grid_->cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The stored number is an index into `grid_->cells()`, which `slot` looks up, so the map
        // and the grid must be rebuilt together.
        cellPositions_.emplace(cells[i].id(), i);
        cellTexts_.emplace(cells[i].id(), contentLabel(cells[i].item, 0, index));
    }
}

void TableWorkspaceModel::refreshOverlay(std::shared_ptr<const Plan> plan) {
    const std::uint64_t request = ++overlayRequest_;
    // The work holds the plan's copy and a share of the inspection. With a structure plan in
    // the edits the overlay reads the plan alone. The plan may be the structure workspace's
    // share, which goes back to the workspace's thread wherever it is let go.
    preparation_.post([plan = std::move(plan), inspection = inspection_,
                       post = calls_.directPoster(), self = this, request]() mutable {
        std::shared_ptr<const ReadingOverlayModel> overlay;
        try {
            PDFEdits edits;
            edits.structure = *plan;
            overlay = std::make_shared<const ReadingOverlayModel>(*inspection, edits);
        } catch (const std::exception&) {
            // Out of memory: the page keeps the overlay it has.
        }
        post([self, request, overlay = std::move(overlay)]() mutable {
            // With requests 4 and 5 posted, the counter stands at 5 and the result of 4 is dropped
            // whenever it arrives, so an older plan's overlay cannot replace a newer one.
            if (!overlay || request != self->overlayRequest_)
                return;
            self->overlay_ = std::move(overlay);
            self->overlayKey_ = Uuid::random().text();
            emit self->changed();
        });
    });
}

// The message stays until a successful `change`, an undo, a redo or a switch to another table
// clears it.
void TableWorkspaceModel::fail(const std::string& message) {
    error_ = message;
    emit changed();
}

} // namespace pelorin
