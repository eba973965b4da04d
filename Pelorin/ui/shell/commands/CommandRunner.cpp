/*
 * Carries out a chosen command: one switch maps the item to a call on the document model, the
 * agent controller, the content view or the active window. Menu, toolbar and More entries with the
 * same effect share a case, so they cannot drift apart. Settings and quitting leave as signals for
 * whoever is connected. Toggles read the current flag from its owner at the moment of the call,
 * not from a CommandSnapshot.
 */
#include "Pelorin/ui/shell/commands/CommandRunner.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/commands/HelpAlert.h"

#include <QApplication>
#include <QWidget>

namespace pelorin {

// The four references are kept, not owned, so the window, model, controller and content view must
// outlive the runner.
CommandRunner::CommandRunner(QWidget& window, DocumentModel& editor, AgentController& agents,
                             ContentView& content, QObject* parent)
    : QObject(parent), window_(window), editor_(editor), agents_(agents), content_(content) {}

// Does not consult CommandState::enabled. Undo, redo and zoom check their own preconditions in the
// helpers below; the other document commands go straight to the model.
void CommandRunner::run(CommandItem item) {
    using enum CommandItem;
    DocumentModel& e = editor_;
    // There is no default case, so a compiler that warns about unhandled enumerators points out a
    // new item without an action.
    switch (item) {
    case openPDF:
    case toolbarOpen:
        return e.openPanel();
    case recoverProject:
        return e.recover();
    case savedProjects:
    case moreProjects:
        return e.setShowProjects(true);
    case projectBackup:
    case moreBackup:
        return e.setShowBackup(true);
    case batchChecks:
    case moreBatch:
        return e.setShowBatch(true);
    case folderInventory:
    case moreInventory:
        return e.setShowInventory(true);
    case saveProject:
        return e.saveNow();
    // Does nothing when no window of the application is active, or when the active one is the main
    // window.
    case closeWindow:
        // The main window closes only with the application, which Quit ends.
        if (QWidget* active = QApplication::activeWindow(); active && active != &window_)
            active->close();
        return;
    case exportRepaired:
    case toolbarExport:
        return e.exportPDF(false);
    case saveOriginal:
        return e.exportPDF(true);
    case exportReport:
        return e.exportReport(false);
    case exportEvidence:
        return e.exportReport(true);
    case statementDraft:
        return e.setShowStatement(true);
    case settings:
    case moreSettings:
        emit settingsRequested();
        return;
    case agentControls:
    case moreAgentControls:
        return agents_.setShowControls(true);
    case quit:
        emit quitRequested();
        return;
    case toggleSidebar:
        // Any column layout other than `all` counts as a hidden sidebar, so the first toggle from
        // such a layout shows all columns.
        return content_.setColumns(content_.columns() == Columns::all ? Columns::detailOnly
                                                                      : Columns::all);
    case toggleInspector:
    case toolbarInspector:
        return e.setShowInspector(!e.showInspector());
    case zoomIn:
    case zoomOut:
    case fitPage:
        return zoom(item);
    case compareOutput:
    case moreCompare:
        return e.setShowComparison(true);
    case checkpoints:
    case moreCheckpoints:
        return e.setShowHistory(true);
    case navigation:
    case moreNavigation:
        return e.setShowNavigation(true);
    case structure:
    case moreStructure:
        return e.setShowStructure(true);
    case semantics:
    case moreSemantics:
        return e.setShowSemantics(true);
    case contrast:
        return e.setShowColors(true);
    case documentTools:
    case moreTools:
        return e.setShowTools(true);
    case pageTools:
        return e.setShowPageTools(true);
    case review:
    case toolbarReview:
        return e.setShowReview(true);
    case toggleReadingOrder:
        return e.setShowReadingOrder(!e.showReadingOrder());
    case structurePreview:
    case morePreview:
        return e.setShowStructurePreview(true);
    case advisories:
    case moreAdvisories:
        return e.setShowAdvisories(true);
    case nextIssue:
    case moreNextIssue:
        return e.stepFixQueue(1);
    case previousIssue:
        return e.stepFixQueue(-1);
    case undoRepair:
    case moreUndo:
        return stepHistory(true);
    case redoRepair:
    case moreRedo:
        return stepHistory(false);
    case validate:
    case toolbarValidate:
        return e.validate();
    case showOriginal:
        return e.setShowCandidate(false);
    case showChecked:
        return e.setShowCandidate(true);
    case walkthrough:
        return e.setShowWalkthroughIntro(true);
    case diagnostics:
        return e.setShowDiagnostics(true);
    case help:
        HelpAlert::open(window_);
        return;
    case toolbarMore:
        // Opens its menu; the tool button does that itself.
        return;
    }
}

void CommandRunner::stepHistory(bool back) {
    // The gate holds only with an open project.
    if (!editor_.canEdit())
        return;
    // The step is taken on a copy, so the model's own project changes only through update(), which
    // receives the finished result.
    LocalProject copy = *editor_.project();
    if (back)
        copy.undoChange();
    else
        copy.redoChange();
    editor_.update(std::move(copy));
}

void CommandRunner::zoom(CommandItem item) {
    // The view is asked for on each call and not cached, since there may be none at the time.
    CanvasView* view = content_.canvasState().view();
    if (!view)
        return;
    if (item == CommandItem::fitPage)
        return view->setAutoScales(true);
    // Auto scaling goes off before the step so that the manual scale takes over; fitPage above
    // turns it on again.
    view->setAutoScales(false);
    if (item == CommandItem::zoomIn)
        view->zoomIn();
    else
        view->zoomOut();
}

} // namespace pelorin
