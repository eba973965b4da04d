#pragma once

#include "Pelorin/ui/panels/CanvasBar.h"
#include "Pelorin/ui/panels/StatusBar.h"
#include "Pelorin/ui/shell/ColumnRoom.h"
#include "Pelorin/ui/shell/InspectorTypedEdits.h"
#include "Pelorin/ui/shell/WindowHost.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "core/base/Uuid.h"

#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace pelorin {

class AgentController;
class AlertPresenter;
class DocumentSidebar;
class Announcer;
class DocumentModel;
class Executor;
class PDFCanvas;
class ProjectStore;
class SheetContents;
class SheetPresenter;

// The content of the main window: the welcome screen while no document is open, else the
// sidebar, the detail column (banners, bars, canvas, status) and the inspector side by side;
// the sheets and alerts of the open document over it. A PDF being opened shows its pages from
// the moment its bytes are read; until its project arrives, the side columns only say that the
// open is working. It holds no document state: everything
// comes from the document model and the agent controller.
class ContentView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumContentSize{920, 620};
    static constexpr int canvasBarHeight = CanvasBar::height;
    static constexpr int statusBarHeight = StatusBar::height;

    ContentView(DocumentModel& editor, AgentController& agents, QWidget* parent = nullptr);
    ~ContentView() override;

    // The strip area's height: both bars, only the fix queue, only the reading order, or none.
    static int stripHeight(bool fixQueue, bool readingOrder);

    Columns columns() const { return columns_; }
    // The sidebar toggle: all columns, or the detail column alone.
    void setColumns(Columns columns);
    bool inspectorShown() const;
    const WindowHost& host() const { return host_; }
    SheetPresenter& sheets() const { return *sheets_; }
    // The project store the saved projects sheet lists and changes, and where its calls are
    // awaited; until it is given the sheet holds its place only.
    void setProjectLibrary(ProjectStore& store, Executor& executor);
    AlertPresenter& alerts() const { return *alerts_; }
    // The inspector's typed values, as the window's hooks commit and keep them.
    TypedEdits& typedEdits() { return typedEdits_; }
    // Speaks notices and sheet messages to the screen reader.
    Announcer& announcer() const { return *announcer_; }
    // Page, page count and zoom of the canvas, shared with the bars, menus and toolbar.
    PDFCanvasState& canvasState() { return canvasState_; }

    // Widens the window so the visible columns fit (never narrower, never past the screen).
    void makeRoom(bool inspector);

signals:
    // The sidebar was shown or hidden.
    void columnsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeWelcome();
    QWidget* makeSplit();
    QWidget* makeDetail();
    void refreshRoot();
    void refreshDetail();
    void refreshTitle();
    void refreshCanvas();
    void openAfterAdvisories();
    // A document that has just opened takes the keyboard to the first control of its sidebar:
    // the welcome screen that had it is gone.
    void focusOpenedDocument();

    DocumentModel& editor_;
    AgentController& agents_;
    WindowHost host_;
    PDFCanvasState canvasState_;
    Columns columns_ = Columns::all;
    bool shown_ = false;
    // The canvas shows a PDF being opened, before its project exists.
    bool showsOpeningFile_ = false;
    // The project the window shows, to tell a newly opened document from a change of this one.
    std::optional<Uuid> shownProject_;

    QStackedWidget* root_ = nullptr;
    QSplitter* split_ = nullptr;
    // The side columns: each its panel, or the opening pane while a PDF shows before its project.
    QStackedWidget* sidebar_ = nullptr;
    DocumentSidebar* documentSidebar_ = nullptr;
    QStackedWidget* inspector_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* walkthrough_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QWidget* fixQueue_ = nullptr;
    QWidget* readingOrder_ = nullptr;
    PDFCanvas* canvas_ = nullptr;
    ColumnRoom* room_ = nullptr;
    // The inspector's typed values, for as long as the window lives: the inspector edits them,
    // the hooks commit and keep them, and the recovery offer restores into them.
    InspectorDraft inspectorDraft_;
    InspectorTypedEdits typedEdits_{inspectorDraft_};
    std::unique_ptr<Announcer> announcer_;
    std::unique_ptr<SheetContents> contents_;
    SheetPresenter* sheets_ = nullptr;
    AlertPresenter* alerts_ = nullptr;
};

} // namespace pelorin
