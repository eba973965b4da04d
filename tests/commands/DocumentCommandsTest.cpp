/*
 * Drives the main window's commands by triggering actions or sending keys, then reads the outcome
 * from the document model, the agent controller, recorded signals, recorded saves and a recording
 * canvas view. One fixture builds the window over a shared model and controller, so a change to
 * either shows up in the state and titles of the window's items. A save is still outstanding when
 * its key press returns, so stored state is checked only after settle(). The same command can
 * exist as separate menu, toolbar and More menu items, and several tests trigger one of them and
 * read another.
 */
#include "Pelorin/ui/shell/commands/DocumentCommands.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/MainWindow.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "Pelorin/ui/shell/WindowHooks.h"
#include "Pelorin/ui/shell/commands/HelpAlert.h"
#include "Pelorin/ui/shell/commands/WorkspaceToolbar.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <map>

namespace pelorin::test {
namespace {

// A page view that records what it is told.
class RecordingCanvasView final : public CanvasView {
public:
    // Commands in order of arrival. The getters leave no entry, so a test can compare the whole
    // vector without allowing for how often the window reads the view.
    std::vector<std::string> calls;

    // The three getters give fixed answers, so no recorded command changes what the view reports
    // afterwards.
    int pageCount() const override { return 3; }
    std::optional<int> currentPageIndex() const override { return 0; }
    double scaleFactor() const override { return 1.0; }
    void goToPreviousPage() override { calls.push_back("previous"); }
    void goToNextPage() override { calls.push_back("next"); }
    // On and off are told apart because the zoom test depends on automatic scaling being switched
    // off before a zoom step.
    void setAutoScales(bool on) override { calls.push_back(on ? "auto on" : "auto off"); }
    // The factor itself is dropped: a test can see that a scale was set, but not which one.
    void setScaleFactor(double) override { calls.push_back("scale"); }
    void zoomIn() override { calls.push_back("zoom in"); }
    void zoomOut() override { calls.push_back("zoom out"); }
};

// Builds the whole window over the model inherited from ModelFixture, which is constructed before
// any member here and destroyed after them.
class DocumentCommandsTest : public ModelFixture {
protected:
    // The order of these members matters. The controller is built from the doubles' services and
    // the window from the controller and the requests, so each must be declared after what it
    // uses. Destruction runs in reverse, which takes the window down first.
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    OpenRequests requests;
    MainWindow window{model, agents, requests};

    // The members are complete before this body runs, so the window already exists when the
    // controller receives the model as its editor.
    DocumentCommandsTest() { agents.setEditor(&model); }

    DocumentCommands& commands() { return window.commands(); }
    QAction* action(CommandItem item) { return commands().action(item); }
    WorkspaceToolbar* toolbar() { return window.findChild<WorkspaceToolbar*>(); }
    // The cast is unchecked and relies on the central widget being a ContentView. The reference is
    // to the window's own state, so attaching a view through it affects the zoom items directly.
    PDFCanvasState& canvas() {
        return static_cast<ContentView*>(window.centralWidget())->canvasState();
    }

    // The identifiers of the visible actions of a toolbar or menu, dividers as "-".
    static std::vector<std::string> visible(const QWidget& holder) {
        std::vector<std::string> shown;
        for (QAction* action : holder.actions()) {
            if (!action->isVisible())
                continue;
            // Separators are tested before names, so a divider appears as "-" even if it has an
            // object name. A visible action with neither is left out of the list without a trace.
            if (action->isSeparator())
                shown.push_back("-");
            else if (!action->objectName().isEmpty())
                shown.push_back(action->objectName().toStdString());
        }
        return shown;
    }

    // The edit is made before the project is opened, so the model receives a project that already
    // has one step to undo: the title "Repaired title".
    void openWithHistory() {
        LocalProject project = currentProject();
        project.change(PDFEdits::make(std::string("Repaired title"), std::nullopt, {}));
        openStored(project);
    }
};

// Actions and free-standing shortcuts go into one map, because a key claimed once by each kind
// clashes just as two actions would.
TEST_F(DocumentCommandsTest, NoShortcutIsBoundTwiceInTheMainWindow) {
    window.show();
    std::map<QString, QString> bound;
    std::size_t count = 0;
    // Records one key with its owner and reports a clash if the key is already taken. Unbound
    // entries are skipped, since they would all share the empty text and clash with one another.
    const auto bind = [&](const QKeySequence& keys, const QString& owner) {
        if (keys.isEmpty())
            return;
        ++count;
        const QString text = keys.toString(QKeySequence::PortableText);
        // A failed emplace keeps the earlier entry and returns its position, which is how the
        // message can name both owners.
        const auto [at, added] = bound.emplace(text, owner);
        EXPECT_TRUE(added) << text.toStdString() << " is bound to " << at->second.toStdString()
                           << " and to " << owner.toStdString();
    };
    for (QAction* action : window.findChildren<QAction*>())
        for (const QKeySequence& keys : action->shortcuts())
            bind(keys, action->objectName());
    // A sheet's own keys belong to its own window.
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        // A shortcut whose parent is not a widget gives null here and is skipped, as is one whose
        // parent widget sits in another window, such as a sheet.
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (owner && owner->window() == &window)
            bind(shortcut->key(), shortcut->objectName());
    }
    // A lower bound, so adding shortcuts does not break the test. It guards against the search
    // finding few or no keys and the check above passing for lack of anything to compare.
    EXPECT_GE(count, 27u);
}

TEST_F(DocumentCommandsTest, F10OpensTheFirstMenu) {
    // No first-run walkthrough sheet over the window.
    model.preferences().setValue(WindowHooks::walkthroughSeenKey, true);
    window.show();
    QApplication::setActiveWindow(&window);
    // The key is sent only once the window is active, as menu and shortcut handling depends on the
    // active window; otherwise the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F10);
    QAction* file = window.menuBar()->actions().constFirst();
    EXPECT_EQ(window.menuBar()->activeAction(), file);
    // Becoming the active menu title and showing the popup are separate steps, so the popup is
    // polled for while events are processed.
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->menu()->isVisible(); }));
    // An open popup takes the application's input, so it is closed before the test ends.
    file->menu()->close();
}

TEST_F(DocumentCommandsTest, TheFileMenuEndsWithSettingsAgentControlsAndQuit) {
    const QList<QAction*> menus = window.menuBar()->actions();
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[2]->text(), "&Document");
    const std::vector<std::string> file = visible(*menus[0]->menu());
    // Compares only the last five entries, dividers included, so items added higher up do not
    // matter. It needs at least five visible entries.
    const std::vector<std::string> tail(file.end() - 5, file.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"-", "app.settings", "app.agent-controls", "-",
                                              "app.quit"}));
    // The spies count only what is emitted after they are created, so both come before the first
    // trigger.
    QSignalSpy settings(&window, &MainWindow::settingsRequested);
    QSignalSpy quit(&window, &MainWindow::quitRequested);
    action(CommandItem::settings)->trigger();
    action(CommandItem::moreSettings)->trigger();
    action(CommandItem::quit)->trigger();
    // Two, because the File menu item and the More menu item both raise the same request.
    EXPECT_EQ(settings.size(), 2);
    EXPECT_EQ(quit.size(), 1);
    action(CommandItem::agentControls)->trigger();
    // Agent controls are opened through a flag on the controller, not through a signal of the
    // window.
    EXPECT_TRUE(agents.showControls());
}

// Ctrl+S writes the project now; Ctrl+W in the main window closes nothing, since the main window
// closes only with the application (Ctrl+Q). The File menu names both keys.
TEST_F(DocumentCommandsTest, CtrlSSavesTheProjectAndCtrlWLeavesTheMainWindowOpen) {
    openStored(currentProject());
    // Clears anything recorded while opening, so the single save counted below belongs to Ctrl+S.
    store.saves.clear();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy quit(&window, &MainWindow::quitRequested);

    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // The key press only starts the save. The model reports unsaved until settle() lets the store
    // finish.
    EXPECT_FALSE(model.saved());
    settle();
    EXPECT_EQ(store.saves.size(), 1u);
    EXPECT_TRUE(model.saved());

    // The item stays in the menu but is disabled, so the key below must neither ask to quit nor
    // hide the window.
    EXPECT_FALSE(action(CommandItem::closeWindow)->isEnabled());
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    deliver();
    EXPECT_EQ(quit.size(), 0);
    EXPECT_TRUE(window.isVisible());

    const std::vector<std::string> file =
        visible(*window.menuBar()->actions().constFirst()->menu());
    const auto save = std::find(file.begin(), file.end(), "file.save");
    ASSERT_NE(save, file.end());
    // Reading the entry after Save needs one to exist; the assertion above only shows that Save
    // itself was found.
    EXPECT_EQ(*std::next(save), "file.close-window");
    EXPECT_EQ(action(CommandItem::saveProject)->text(), "Save project");
    EXPECT_EQ(action(CommandItem::saveProject)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

// Checks both states in one test: the same toolbar and More menu are read before and after a
// project is opened, so the items must appear without the window being rebuilt.
TEST_F(DocumentCommandsTest, WithoutAProjectTheToolbarShowsOpenAndMoreAndMoreHoldsTheLastSix) {
    EXPECT_EQ(visible(*toolbar()), (std::vector<std::string>{"document.open", "workspace.more"}));
    EXPECT_EQ(visible(*toolbar()->moreMenu()),
              (std::vector<std::string>{"more.projects", "more.backup", "more.batch",
                                        "more.inventory", "agent.controls", "more.settings"}));

    openStored(currentProject());
    EXPECT_EQ(
        visible(*toolbar()),
        (std::vector<std::string>{"document.open", "document.validate", "document.review",
                                  "document.export", "workspace.more", "workspace.inspector"}));
    const std::vector<std::string> more = visible(*toolbar()->moreMenu());
    // The 18 entries include dividers, since visible() lists them too. The two indexes below shift
    // if an item or divider is added above them.
    ASSERT_EQ(more.size(), 18u);
    EXPECT_EQ(more[8], "document.tools");
    EXPECT_EQ(more[11], "-");
    // The action uses the same identifier, but the search is limited to widgets and so finds the
    // toolbar button.
    EXPECT_EQ(toolbar()->findChild<QWidget*>("document.validate")->toolTip(),
              "Repair and validate locally (Ctrl+Shift+R)");
}

TEST_F(DocumentCommandsTest, ItemsFollowTheModelAndAgentControl) {
    openStored(currentProject());
    EXPECT_TRUE(action(CommandItem::toolbarOpen)->isEnabled());
    EXPECT_TRUE(action(CommandItem::structure)->isEnabled());
    agents.setEnabled(true);
    // Turning agent control on disables opening and structure editing in the toolbar, menu and
    // More menu alike, while contrast stays available. Turning it off restores the items without
    // reopening the project.
    EXPECT_FALSE(action(CommandItem::toolbarOpen)->isEnabled());
    EXPECT_FALSE(action(CommandItem::structure)->isEnabled());
    EXPECT_FALSE(action(CommandItem::moreStructure)->isEnabled());
    EXPECT_TRUE(action(CommandItem::contrast)->isEnabled());
    agents.setEnabled(false);
    EXPECT_TRUE(action(CommandItem::structure)->isEnabled());

    EXPECT_EQ(action(CommandItem::toggleInspector)->text(), "Hide Inspector");
    auto* inspector = toolbar()->findChild<QWidget*>("workspace.inspector");
    EXPECT_EQ(inspector->accessibleDescription(), "Shown");
    // Triggers the toolbar item but reads the menu item's title and the button's description: all
    // of them must follow the model's one flag.
    action(CommandItem::toolbarInspector)->trigger();
    EXPECT_FALSE(model.showInspector());
    EXPECT_EQ(action(CommandItem::toggleInspector)->text(), "Show Inspector");
    EXPECT_EQ(inspector->accessibleDescription(), "Hidden");
    action(CommandItem::toggleReadingOrder)->trigger();
    EXPECT_EQ(action(CommandItem::toggleReadingOrder)->text(), "Hide reading order");
    // The sidebar item hides the sidebar column and then offers to show it again.
    auto* content = static_cast<ContentView*>(window.centralWidget());
    EXPECT_EQ(action(CommandItem::toggleSidebar)->text(), "Hide Sidebar");
    action(CommandItem::toggleSidebar)->trigger();
    EXPECT_EQ(content->columns(), Columns::detailOnly);
    EXPECT_EQ(action(CommandItem::toggleSidebar)->text(), "Show Sidebar");
    action(CommandItem::toggleSidebar)->trigger();
    EXPECT_EQ(content->columns(), Columns::all);
    // The ampersand of a title is shown, not taken as a mnemonic.
    EXPECT_EQ(action(CommandItem::semantics)->text(), "Fonts && tag roles…");
}

// Runs one table of items against the model's properties, so a new sheet needs only a new row.
TEST_F(DocumentCommandsTest, ItemsSetTheFlagOfTheirSheet) {
    LocalProject project = currentProject();
    // The project is validated before it is opened, since the loop stops at any listed item that
    // is disabled.
    validate(project);
    openStored(project);
    struct Row {
        CommandItem item;
        // A property name of the model. A misspelt name reads as an invalid value, hence false,
        // and the row fails.
        const char* flag;
    };
    const Row rows[] = {
        {CommandItem::savedProjects, "showProjects"},
        {CommandItem::moreBackup, "showBackup"},
        {CommandItem::batchChecks, "showBatch"},
        {CommandItem::moreInventory, "showInventory"},
        {CommandItem::statementDraft, "showStatement"},
        {CommandItem::moreCompare, "showComparison"},
        {CommandItem::checkpoints, "showHistory"},
        {CommandItem::navigation, "showNavigation"},
        {CommandItem::moreStructure, "showStructure"},
        {CommandItem::semantics, "showSemantics"},
        {CommandItem::contrast, "showColors"},
        {CommandItem::moreTools, "showTools"},
        {CommandItem::pageTools, "showPageTools"},
        {CommandItem::toolbarReview, "showReview"},
        {CommandItem::structurePreview, "showStructurePreview"},
        {CommandItem::moreAdvisories, "showAdvisories"},
        {CommandItem::walkthrough, "showWalkthroughIntro"},
        {CommandItem::diagnostics, "showDiagnostics"},
        {CommandItem::showChecked, "showCandidate"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        ASSERT_TRUE(action(row.item)->isEnabled());
        action(row.item)->trigger();
        EXPECT_TRUE(model.property(row.flag).toBool());
        // Closes the sheet again before the next row, because an open sheet can disable other
        // items.
        model.setProperty(row.flag, false);
    }
    // The loop left this flag false, so it is set first; otherwise the check that showing the
    // original clears it would prove nothing.
    model.setShowCandidate(true);
    action(CommandItem::showOriginal)->trigger();
    EXPECT_FALSE(model.showCandidate());
}

TEST_F(DocumentCommandsTest, TheIssueItemsStepTheFixQueueWhileItCanBeStepped) {
    LocalProject project = currentProject();
    // Copies the inspection, which must be present, and replaces only its findings, so the queue
    // holds exactly these two failures in a known order.
    PDFInspection inspection = *project.inspection;
    inspection.checks = {Finding{"language", "Language", "fail", ""},
                         Finding{"title", "Title", "fail", ""}};
    project.inspection = std::move(inspection);
    openStored(project);
    const CommandItem items[] = {CommandItem::nextIssue, CommandItem::previousIssue,
                                 CommandItem::moreNextIssue};
    // Reads the actions afresh on each call, so the same comparison serves while the gate is open,
    // closed and open again.
    const auto enabled = [&] {
        std::vector<bool> states;
        for (CommandItem item : items)
            states.push_back(action(item)->isEnabled());
        return states;
    };
    EXPECT_EQ(enabled(), std::vector<bool>(3, true));

    // The queue wraps at both ends. Starting at language, next goes to title, next again returns
    // to language, and previous from there goes back to title. An id is "check:" followed by the
    // finding's first field.
    action(CommandItem::nextIssue)->trigger();
    EXPECT_EQ(model.fixIssueID(), "check:title");
    action(CommandItem::moreNextIssue)->trigger();
    EXPECT_EQ(model.fixIssueID(), "check:language");
    action(CommandItem::previousIssue)->trigger();
    EXPECT_EQ(model.fixIssueID(), "check:title");

    model.setShowColors(true);
    EXPECT_EQ(enabled(), std::vector<bool>(3, false)) << "a workspace sheet closes the gate";
    model.setShowColors(false);
    EXPECT_EQ(enabled(), std::vector<bool>(3, true));
}

TEST_F(DocumentCommandsTest, UndoRepairGoesBackThroughTheModelAndEnablesRedo) {
    openWithHistory();
    EXPECT_TRUE(action(CommandItem::undoRepair)->isEnabled());
    EXPECT_FALSE(action(CommandItem::redoRepair)->isEnabled());
    // Undo counts as a new change: it takes the title away but moves the revision forward instead
    // of restoring the old number.
    const std::uint64_t revision = model.project()->revision;

    action(CommandItem::moreUndo)->trigger();
    settle();
    // Checks that the title edit is absent altogether, which differs from an edit that sets an
    // empty title.
    EXPECT_FALSE(model.project()->edits.title);
    EXPECT_GT(model.project()->revision, revision);
    EXPECT_FALSE(action(CommandItem::undoRepair)->isEnabled());
    EXPECT_TRUE(action(CommandItem::redoRepair)->isEnabled());
    EXPECT_TRUE(action(CommandItem::moreRedo)->isEnabled());
    // Reading the last save needs one to exist, so the test stops here if undo saved nothing.
    ASSERT_FALSE(store.saves.empty());
    EXPECT_FALSE(store.saves.back().edits.title) << "the undo was saved";

    action(CommandItem::redoRepair)->trigger();
    settle();
    EXPECT_EQ(model.project()->edits.title, "Repaired title");
}

TEST_F(DocumentCommandsTest, UndoRepairDoesNothingWhileEditingIsClosed) {
    openWithHistory();
    agents.setEnabled(true);
    const std::uint64_t revision = model.project()->revision;
    // Straight to the runner's action, past the disabled item.
    commands().action(CommandItem::undoRepair)->setEnabled(true);
    // Qt ignores a trigger on a disabled action, so without the forced enable above this would
    // never reach the model's own refusal.
    commands().action(CommandItem::undoRepair)->trigger();
    settle();
    EXPECT_EQ(model.project()->revision, revision);
    EXPECT_EQ(model.project()->edits.title, "Repaired title");
}

TEST_F(DocumentCommandsTest, ZoomItemsCommandTheCanvasViewAndNothingWithoutOne) {
    openStored(currentProject());
    action(CommandItem::zoomIn)->trigger(); // no view attached yet
    RecordingCanvasView view;
    // The zoom triggered before this point must leave no trace: the recording below starts with
    // the second zoom in.
    canvas().attach(view);
    action(CommandItem::zoomIn)->trigger();
    action(CommandItem::zoomOut)->trigger();
    action(CommandItem::fitPage)->trigger();
    // Each zoom step first switches automatic scaling off, and fitting the page switches it on,
    // which makes 2 + 2 + 1 = 5 calls.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"auto off", "zoom in", "auto off", "zoom out", "auto on"}));
    // The view lives on this function's stack while the canvas state belongs to the window, so it
    // is detached before it goes out of scope.
    canvas().detach(view);
    action(CommandItem::fitPage)->trigger();
    EXPECT_EQ(view.calls.size(), 5u);
}

TEST_F(DocumentCommandsTest, HelpOpensTheWindowModalHelpAlert) {
    window.show();
    action(CommandItem::help)->trigger();
    auto* alert = window.findChild<QMessageBox*>("help.alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    // Window modality blocks this window only. The trigger also returns while the alert is still
    // showing, which is what lets the test inspect it.
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->text(), "Working locally with Pelorin");
    // The full text is compared, so any rewording of the alert must be repeated here. The
    // comparison is on UTF-8 bytes, which matters for the arrow and its escape.
    EXPECT_EQ(
        alert->informativeText().toStdString(),
        "Structure workspace authors supported content, including repeated nested objects and "
        "standard links or fields. Split existing text runs, select page regions, assign roles and "
        "arrange tables, lists or sections. The table grid merges cells, splits eligible draft "
        "merges and associates scoped headers. Continued tables require reader testing; Poppler "
        "can expose duplicate text across pages.\n\n"
        "Fonts & tag roles repairs supported Unicode mappings and custom roles, with reviewable "
        "recovery from supported font encodings and embedded character maps. Document tools \u2192 "
        "Forms builds text fields, checkboxes, dropdowns, choice lists and radio groups, repairs "
        "supported radio option names, and explicitly repairs saved button states. Contrast edits "
        "supported gray/RGB/CMYK drawing colors and suggests a color against your chosen "
        "background. CMYK previews are approximate. Unsupported cases are explained before "
        "writing.\n\n"
        "Text & OCR supports quarter-turn rotated scans and retains native text pages in mixed "
        "documents. Review every positioned line, create a searchable copy, then tag text and "
        "meaningful graphics. The local review assistant provides document-rule priorities on "
        "every supported computer and bounded, cancellable heading suggestions from the on-device "
        "language model when a local model server runs. Suggestions never approve "
        "accessibility.\n\n"
        "Repair and validate checks a separate output. Compare checked output shows source and "
        "output pages together with rendered differences. Complete applicable accessibility and "
        "reader checks on those exact bytes, then export the PDF and report. A machine pass or "
        "matching render never establishes full conformance.\n\n"
        "Projects, checkpoints, encrypted backups and batch checks stay local. Originals are "
        "preserved. Undo repair: Ctrl+Z. Text fields retain standard Ctrl+Z editing.");
    // Dismisses the alert so that it does not stay open over the window when the fixture is torn
    // down.
    alert->accept();
}

} // namespace
} // namespace pelorin::test
