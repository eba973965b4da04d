#pragma once

#include "Pelorin/model/structure/TableWorkspaceModel.h"
#include "core/base/Bytes.h"
#include "core/base/Uuid.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace pelorin {

class Executor;

class Announcer;
class AnnouncingLabel;
class GrowingTextField;
class PDFCanvas;
class PDFCanvasState;
class TableSlotModel;

// The sheet in which a person edits one table of a structure plan as a grid: header cells and
// their scope, merged cells, header links, joined and separated sections, and the summary. It
// works on its own copy of the plan and hands the result to its host only on "Back to
// structure"; Cancel and "Discard changes" close it without handing anything back. The grid is
// one table view over a model of slots, painted by a delegate, so a 100 by 100 grid holds no
// widget per cell.
class TableWorkspace final : public QDialog {
    Q_OBJECT

public:
    using Plan = TableWorkspaceModel::Plan;
    // The host's text for one element; empty when it has none.
    using Label = TableWorkspaceModel::Label;
    // Whether editing is allowed at this moment; asked each time it matters.
    using CanEdit = TableWorkspaceModel::CanEdit;
    // Hands the edited plan back; throws `LocalError` with the sentence to show when the host
    // refuses it, and the sheet then stays open.
    using Save = TableWorkspaceModel::Save;

    static constexpr QSize wanted{1320, 760};

    // `data`: the project's original PDF (none: no page canvas); `projectID`: the project's id;
    // `inspection`: the original's inspection; `preparation`: where the page overlay of this
    // sheet's plan is worked out, which must outlive the sheet; `plan`: the host's plan;
    // `tableID`: the Table element shown first.
    TableWorkspace(std::optional<SharedBytes> data, Uuid projectID,
                   Shared<PDFInspection> inspection, Executor& preparation, Label label,
                   CanEdit canEdit, Save save, std::shared_ptr<const Plan> plan,
                   std::string tableID, Announcer& announcer, QWidget* parent = nullptr);
    ~TableWorkspace() override;

    TableWorkspaceModel& model() { return *model_; }
    const TableWorkspaceModel& model() const { return *model_; }
    QTableView* grid() const { return grid_; }
    const TableSlotModel& slotModel() const { return *slotModel_; }
    GrowingTextField* summary() const { return summary_; }
    QComboBox* tablePicker() const { return tables_; }
    AnnouncingLabel* error() const { return error_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* undoButton() const { return undo_; }
    QPushButton* redoButton() const { return redo_; }
    QToolButton* roleMenuButton() const { return roles_; }
    QPushButton* mergeButton() const { return merge_; }
    QPushButton* splitButton() const { return split_; }
    QPushButton* associateButton() const { return associate_; }
    QToolButton* joinMenuButton() const { return join_; }
    QPushButton* separateButton() const { return separate_; }
    QPlainTextEdit* cellContents() const { return contents_; }
    // The page canvas; none while the sheet has no PDF.
    PDFCanvas* canvas() const { return canvas_; }
    // Whether the work area shows "Review table structure" in place of the grid.
    bool showsEmptyState() const;
    // The discard confirmation while it is open.
    QMessageBox* discardConfirmation() const { return confirmation_; }

    // Reads `canEdit` again; the host calls it when editing opens or closes (busy work, agent
    // control) while the sheet is open.
    void refreshEditing();

    // Escape: Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeContent();
    QWidget* makeTitleRow();
    QWidget* makeTableRow();
    QWidget* makeWorkArea();
    QWidget* makeGridPane();
    QWidget* makeSidePanel();
    QWidget* makeEmptyState();
    void refresh();
    void refreshTables();
    void refreshSidePanel();
    void refreshCanvas();
    void refreshErrorColour();
    void confirmDiscard();
    void back();

    std::optional<SharedBytes> data_;
    Uuid projectID_;
    Announcer& announcer_;
    std::unique_ptr<TableWorkspaceModel> model_;
    TableSlotModel* slotModel_ = nullptr;
    std::unique_ptr<PDFCanvasState> canvasState_;

    GrowingTextField* summary_ = nullptr;
    QComboBox* tables_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* redo_ = nullptr;
    QStackedWidget* work_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QSplitter* panes_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* dimensions_ = nullptr;
    QLabel* selected_ = nullptr;
    QToolButton* roles_ = nullptr;
    QPushButton* merge_ = nullptr;
    QPushButton* split_ = nullptr;
    QPushButton* associate_ = nullptr;
    QToolButton* join_ = nullptr;
    QPushButton* separate_ = nullptr;
    QPlainTextEdit* contents_ = nullptr;
    PDFCanvas* canvas_ = nullptr;
    QMessageBox* confirmation_ = nullptr;
    bool shown_ = false;
};

} // namespace pelorin
