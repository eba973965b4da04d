#pragma once

#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/model/StructureItem.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One cell of the preview of a table grouping.
struct GroupingPreviewCell {
    // The label of the element the cell takes, or `GroupingSheetModel::missingContent`.
    std::string text;
    bool missing = false;
    // The cell becomes a header cell: it lies in a header row or a header column.
    bool header = false;

    bool operator==(const GroupingPreviewCell&) const = default;
};

// The state of the sheet that groups the selected element and the consecutive siblings after it
// into a table or a list: the choices, what the result will hold, and applying it through the
// workspace. The candidates are computed from the plan and the selection whenever they are
// needed, never kept. GUI thread only; no operation throws.
class GroupingSheetModel final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* tableKind = "Table";
    static constexpr const char* listKind = "List";
    // The ranges of the steppers.
    static constexpr std::int64_t maximumSide = 100;   // rows and columns
    static constexpr std::int64_t maximumCount = 1000; // list items
    // The preview shows no more than this many rows and columns of cells.
    static constexpr std::int64_t previewRows = 20;
    static constexpr std::int64_t previewColumns = 10;

    static constexpr const char* title = "Group selected content";
    static constexpr const char* hint =
        "Start at the selected element and use consecutive siblings. Review the content below "
        "before grouping. Original content stays attached to its element.";
    static constexpr const char* tableCaption =
        "Cells are assigned left to right, then top to bottom. Fix order first. Spanning cells and "
        "multi-level header relationships need further review in the structure workspace.";
    static constexpr const char* listCaption =
        "Each item gets an LI and LBody container. Split labels into separate content elements "
        "where needed; nest a list by moving its L container into the correct LBody.";
    static constexpr const char* previewNote = "Preview shows the first 20 rows and 10 columns.";
    static constexpr const char* missingContent = "Missing content";

    // Starts with a 2 × 2 table of one header row, or a list of 2 items, and no error.
    GroupingSheetModel(std::vector<StructureItem> plan, std::string selected, ElementLabel label,
                       PlanReceiver apply, QObject* parent = nullptr);

    const std::string& kind() const { return kind_; }
    // Whether a table is built: the kind is exactly "Table"; any other kind builds a list.
    bool buildsTable() const { return kind_ == tableKind; }
    std::int64_t rows() const { return rows_; }
    std::int64_t columns() const { return columns_; }
    std::int64_t headerRows() const { return headerRows_; }
    std::int64_t headerColumns() const { return headerColumns_; }
    std::int64_t count() const { return count_; }
    const std::optional<std::string>& error() const { return error_; }

    // Each setter takes the value into its stepper's range: rows and columns 1 to 100, header
    // rows 0 to `rows`, header columns 0 to `columns`, list items 1 to 1,000. Lowering rows or
    // columns keeps a header value above them, which the build then refuses. The table and list
    // choices are kept across a change of kind.
    void setKind(std::string kind);
    void setRows(std::int64_t rows);
    void setColumns(std::int64_t columns);
    void setHeaderRows(std::int64_t headerRows);
    void setHeaderColumns(std::int64_t headerColumns);
    void setCount(std::int64_t count);

    // The selected element and the groupable siblings after it, in plan order.
    std::vector<StructureItem> candidates() const;
    // Elements the chosen structure takes: rows × columns for a table, the count for a list.
    std::int64_t needed() const;
    // Whether there are at least as many candidates as needed.
    bool canApply() const;
    // "4 consecutive elements available".
    std::string availableText() const;

    // The preview of a table: min(rows, 20) rows of min(columns, 10) cells; the cell in row r and
    // column c takes the candidate at r × columns + c.
    std::vector<std::vector<GroupingPreviewCell>> previewCells() const;
    // Whether the preview leaves rows or columns out (more than 20 rows or 10 columns).
    bool previewCut() const;
    // The rows of a list: "1. " and the label of each of the first `count` candidates.
    std::vector<std::string> listRows() const;

    // Builds the chosen structure and hands the new plan to the workspace. True when both
    // succeeded and the sheet closes; otherwise the failure's sentence becomes the error and
    // every choice stays as it was.
    bool apply();

signals:
    // A choice or the error changed.
    void changed();

private:
    void update(std::int64_t& field, std::int64_t value, std::int64_t lowest, std::int64_t highest);

    std::vector<StructureItem> plan_;
    std::string selected_;
    ElementLabel label_;
    PlanReceiver apply_;
    std::string kind_ = tableKind;
    std::int64_t rows_ = 2;
    std::int64_t columns_ = 2;
    std::int64_t headerRows_ = 1;
    std::int64_t headerColumns_ = 0;
    std::int64_t count_ = 2;
    std::optional<std::string> error_;
};

} // namespace pelorin
