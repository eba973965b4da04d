#pragma once

#include "Pelorin/model/shell/QueuedCalls.h"
#include "core/base/Shared.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"
#include "core/structure/ReadingOverlayModel.h"
// The grid names an accessor `slots`, which Qt defines as a keyword macro; it is parsed with the
// macro set aside, so this header may follow any Qt header.
#pragma push_macro("slots")
#undef slots
#include "core/structure/TableGrid.h"
#pragma pop_macro("slots")

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelorin {

class Executor;
class PlanIndex;

// The state and operations of the table workspace: one table of a structure plan edited as a
// grid, on the workspace's own copy of the plan. Every structural edit runs through `change`,
// which asks the host whether editing is allowed, runs the table operation, validates the result
// against the inspection and keeps up to 50 earlier plans for Undo. The grid and the cells' texts
// follow the plan after every change; the reading-order overlay of the page is worked out on the
// `preparation` executor and follows once it arrives (a result for a plan since replaced is
// dropped). Nothing here throws: failures become the sentence of `error`. GUI thread only.
class TableWorkspaceModel final : public QObject {
    Q_OBJECT

public:
    using Plan = std::vector<StructureItem>;
    // The host's text for one element; empty when it has none.
    using Label = std::function<std::string(const StructureItem&)>;
    // Whether editing is allowed at this moment; asked each time it matters.
    using CanEdit = std::function<bool()>;
    // Hands the edited plan back; throws `LocalError` with the sentence to show when the host
    // refuses it.
    using Save = std::function<void(const Plan&)>;
    // A table operation: the new plan, or `LocalError` with the sentence that refuses it.
    using Transform = std::function<Plan(const Plan&)>;

    static constexpr std::size_t historyLimit = 50;
    // Graphemes of a table summary kept from what is typed.
    static constexpr std::size_t summaryLimit = 2'000;
    // A cell's text is looked for this many levels below it at most.
    static constexpr int contentDepthLimit = 99;
    // A click on the page examines the picked tag and at most this many less its ancestors.
    static constexpr int pageClickLimit = 50;
    static constexpr const char* unavailable = "Editing is unavailable.";

    // The entries of the "Set cell role" menu.
    enum class CellRole { data, columnHeader, rowHeader, rowAndColumnHeader };

    // One Table element of the plan and its 1-based number among the plan's tables.
    struct TableEntry {
        std::string id;
        int number = 0;
        bool operator==(const TableEntry&) const = default;
    };

    // What one position of the grid shows: the cell that starts there, or a continuation of a
    // cell spanning over it from elsewhere.
    struct Slot {
        // The cell starting at this position; null for a continuation.
        const TableGrid::Cell* cell = nullptr;
        // The id of the cell covering the position: what a press toggles.
        std::string id;
        bool selected = false;
    };

    // How the host leaves the sheet on Cancel.
    enum class Leaving { close, confirm };

    // `plan` is shared with the host and never changed: the workspace edits a copy.
    // `preparation` must outlive the model.
    TableWorkspaceModel(Shared<PDFInspection> inspection, Executor& preparation, Label label,
                        CanEdit canEdit, Save save, std::shared_ptr<const Plan> plan,
                        std::string tableID, QObject* parent = nullptr);
    ~TableWorkspaceModel() override;

    // The sheet is shown: the first time, the plan becomes the original that Cancel compares
    // with; every time, the overlay is asked for again.
    void shown();

    const Plan& plan() const { return plan_; }
    const std::string& tableID() const { return tableID_; }
    const std::set<std::string>& selection() const { return selection_; }
    const std::vector<Plan>& history() const { return history_; }
    const std::vector<Plan>& future() const { return future_; }
    const std::optional<std::string>& error() const { return error_; }
    // The plan as first shown; none before.
    const std::shared_ptr<const Plan>& original() const { return original_; }
    const std::optional<std::string>& focusedCell() const { return focusedCell_; }
    bool confirmingCancel() const { return confirmCancel_; }
    const PDFInspection& inspection() const { return *inspection_; }
    // The numbered reading order of the original PDF with this plan; none before it is shown and
    // first worked out, the previous one while a newer is worked out.
    const std::shared_ptr<const ReadingOverlayModel>& overlayModel() const { return overlay_; }
    // Changes with every rebuild of `overlayModel`.
    const std::string& overlayKey() const { return overlayKey_; }

    bool canEdit() const;
    // The plan's tables in plan order.
    std::vector<TableEntry> tables() const;
    // The grid of the shown table; none when it cannot be built, with `gridError` saying why.
    const std::optional<TableGrid>& grid() const { return grid_; }
    const std::string& gridError() const { return gridError_; }
    // The position at 0-based row and column of the grid; none outside the grid.
    std::optional<Slot> slot(std::int64_t row, std::int64_t column) const;
    // A cell's text as the grid shows it: its own text, else its elements' texts joined by " · ".
    std::string contentLabel(const StructureItem& item, int depth = 0) const;
    // The cell's `contentLabel`, kept for the plan as it stands.
    const std::string& cellText(const std::string& cellID) const;
    // Role, position and text of each selected cell, in grid order, an empty line between.
    std::string cellContents() const;
    // The shown table's summary; empty when it has none or is not in the plan.
    std::string summary() const;
    // The element the page follows: the focused cell, else the table.
    const std::string& followed() const;
    // The first page of the followed element in the overlay; none without one.
    std::optional<std::int64_t> page() const;

    // Enablement of the operations.
    bool canSetRole() const;
    bool canMerge() const;
    bool canSplit() const;
    bool canAssociate() const { return canEdit(); }
    bool canJoin() const;
    bool canSeparate() const { return canEdit(); }
    bool canUndo() const { return !history_.empty(); }
    bool canRedo() const { return !future_.empty(); }
    // The tables the shown one may be joined with, in plan order.
    std::vector<TableEntry> joinTargets() const;

    // Shows another table: the selection, focus and error line are cleared; the history stays.
    void selectTable(const std::string& tableID);
    void toggle(const std::string& id);
    // Toggles the cell that holds the tag picked on the page, looking up through its ancestors.
    void selectFromPage(const std::string& tagID);
    // The one path of every structural edit.
    void change(const Transform& transform);
    void setRole(CellRole role);
    void merge();
    void split();
    void associateHeaders();
    void join(const std::string& secondTableID);
    void separateLastSection();
    void undo();
    void redo();
    // Typing in the summary field: the first 2,000 graphemes become the table's summary, an
    // empty text removes it. Undone plans are dropped, since Redo would lose what was typed.
    void setSummary(const std::string& text);

    // Cancel: close at once when the plan is the original, else ask first.
    Leaving cancel();
    // The confirmation was answered with "Keep editing".
    void keepEditing();
    // "Back to structure": true when the host took the plan and the sheet may close.
    bool back();

signals:
    // Any value above changed.
    void changed();

private:
    std::string contentLabel(const StructureItem& item, int depth, const PlanIndex& index) const;
    void planChanged();
    void rebuildGrid();
    // Asks for the overlay of `plan`, a copy of the plan as it stands.
    void refreshOverlay(std::shared_ptr<const Plan> plan);
    void fail(const std::string& message);

    Shared<PDFInspection> inspection_;
    Executor& preparation_;
    Label label_;
    CanEdit canEdit_;
    Save save_;

    Plan plan_;
    std::string tableID_;
    std::shared_ptr<const Plan> given_;
    std::shared_ptr<const Plan> original_;
    std::set<std::string> selection_;
    std::vector<Plan> history_;
    std::vector<Plan> future_;
    std::optional<std::string> error_;
    std::shared_ptr<const ReadingOverlayModel> overlay_;
    std::string overlayKey_;
    std::optional<std::string> focusedCell_;
    bool confirmCancel_ = false;

    std::optional<TableGrid> grid_;
    std::string gridError_;
    // Cell id to its position in the grid's cells, and to its text.
    std::unordered_map<std::string, std::size_t> cellPositions_;
    std::unordered_map<std::string, std::string> cellTexts_;
    // The latest overlay asked for; an earlier one's result is dropped.
    std::uint64_t overlayRequest_ = 0;
    QueuedCalls calls_{this}; // last: closes before the state a result writes to
};

} // namespace pelorin
