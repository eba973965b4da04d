/*
 * Checks the function that turns a snapshot of the application into the state of one menu or
 * toolbar item: enabled, present, title, help, value and shortcuts. The expected items are grouped
 * into sets by the condition that enables them, and the main table adds these sets up for each
 * situation. A new item has to join the set of its condition, or the table reports it as enabled
 * without being expected. Nothing is shown on screen; snapshots are filled by hand and compared
 * with the answers.
 */
#include "Pelorin/ui/shell/commands/CommandState.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace pelorin::test {
namespace {

using enum CommandItem;
using Items = std::set<CommandItem>;

// Union of two sets. The left one is taken by value and grown, so the shared constants stay as
// they are when sums are chained.
Items operator+(Items left, const Items& right) {
    left.insert(right.begin(), right.end());
    return left;
}

// Turns a set into one line of identifiers, so a failed comparison shows names instead of numbers.
// Sets are ordered, so equal sets give equal lines.
std::string names(const Items& items) {
    std::string text;
    for (CommandItem item : items)
        text += CommandState::of(item, {}).identifier.toStdString() + " ";
    return text;
}

// Asks one question of every item under the same snapshot and collects those that say yes. It
// takes a plain function pointer, so the lambdas passed in must not capture anything.
Items matching(const CommandSnapshot& snapshot, bool (*holds)(const CommandState&)) {
    Items found;
    for (CommandItem item : CommandState::allItems())
        if (holds(CommandState::of(item, snapshot)))
            found.insert(item);
    return found;
}

// Usable whatever the model says.
const Items always = {settings,         agentControls,     quit,        help, toolbarMore,
                      toolbarInspector, moreAgentControls, moreSettings};
// Usable while the model is free.
const Items free = {openPDF,     recoverProject,  savedProjects, projectBackup,
                    batchChecks, folderInventory, toolbarOpen,   moreProjects,
                    moreBackup,  moreBatch,       moreInventory};
// Usable with any open project.
const Items project = {saveProject,  saveOriginal,      toggleSidebar,   zoomIn,
                       zoomOut,      fitPage,           toggleInspector, contrast,
                       showOriginal, toggleReadingOrder};
// Usable with an open project while the model is free.
const Items projectFree = {checkpoints,   navigation,     structure,        semantics,
                           documentTools, pageTools,      structurePreview, advisories,
                           moreStructure, moreSemantics,  moreCheckpoints,  moreNavigation,
                           morePreview,   moreAdvisories, moreTools};
// Goes with canValidate and not with canEdit: the row with closed editing still expects these two.
const Items validation = {validate, toolbarValidate};
// Needs evidence only, so a finished report can still be exported while the model is busy.
const Items evidenceAny = {exportReport, exportEvidence};
// Needs evidence and a free model. These items drop out of the validated and busy row while the
// exports of evidence stay.
const Items evidenceFree = {statementDraft, review, toolbarReview};
// Needs a checked output only and stays usable while the model is busy.
const Items candidateAny = {showChecked};
// Needs a checked output and a free model, but no evidence.
const Items candidateFree = {compareOutput, moreCompare};
// Follows canExport, which a snapshot has to set along with the candidate.
const Items exporting = {exportRepaired, toolbarExport};
// Needs something to undo or redo and also open editing, so a full history with canEdit off
// enables none of them.
const Items history = {undoRepair, redoRepair, moreUndo, moreRedo};
// Needs an editor and is closed by agent control, though not by a busy model. That sets it apart
// from the diagnostics.
const Items guidance = {walkthrough};
// Stays usable in the busy and agent control rows and is missing only where no model is in focus.
const Items diagnosticsItems = {diagnostics};

// The base for the other rows: a free, editable project without evidence, output or history. The
// remaining fields keep their defaults, so a changed default changes what these rows mean.
CommandSnapshot openProject() {
    return {.editor = true, .project = true, .canEdit = true, .canValidate = true};
}

// One situation with the complete set of items it enables. The snapshot is a function, so each row
// can start from openProject() and alter a few fields.
struct EnablingRow {
    const char* name;
    std::function<CommandSnapshot()> snapshot;
    Items enabled;
};

// Compares whole sets, so a row fails both for an item that is missing and for one that is enabled
// too much.
TEST(CommandStateTest, EnablesEachItemExactlyWhenItsConditionHolds) {
    // What an open, free project enables. The rows that only add a condition extend this sum,
    // while those that close something are added up from the smaller sets.
    const Items openFree =
        always + free + guidance + diagnosticsItems + project + projectFree + validation;
    const std::vector<EnablingRow> rows = {
        {"no model in focus (the settings window is active)", [] { return CommandSnapshot{}; },
         always},
        {"no project", [] { return CommandSnapshot{.editor = true}; },
         always + free + guidance + diagnosticsItems},
        {"an open project, free", openProject, openFree},
        {"busy",
         [] {
             // Being busy takes away the sets that need a free model: free, projectFree and
             // validation. canEdit and canValidate are cleared by hand because the snapshot does
             // not derive them from busy.
             CommandSnapshot s = openProject();
             s.busy = true;
             s.canEdit = s.canValidate = false;
             return s;
         },
         always + guidance + diagnosticsItems + project},
        {"under agent control",
         [] {
             // Loses the same sets as the busy row and guidance as well.
             CommandSnapshot s = openProject();
             s.agentEnabled = true;
             s.canEdit = s.canValidate = false;
             return s;
         },
         always + diagnosticsItems + project},
        {"validated: evidence and a checked output",
         [] {
             CommandSnapshot s = openProject();
             s.evidence = s.candidate = s.canExport = true;
             return s;
         },
         openFree + evidenceAny + evidenceFree + candidateAny + candidateFree + exporting},
        {"a checked output without evidence",
         [] {
             // Without evidence the review and the reports stay closed, while comparing and
             // exporting need only the output.
             CommandSnapshot s = openProject();
             s.candidate = s.canExport = true;
             return s;
         },
         openFree + candidateAny + candidateFree + exporting},
        {"validated and busy",
         [] {
             // canExport stays off here, so the export items are missing, while evidence and the
             // output can still be looked at.
             CommandSnapshot s = openProject();
             s.evidence = s.candidate = s.busy = true;
             s.canEdit = s.canValidate = false;
             return s;
         },
         always + guidance + diagnosticsItems + project + evidenceAny + candidateAny},
        {"undo and redo history",
         [] {
             CommandSnapshot s = openProject();
             s.undoEmpty = s.redoEmpty = false;
             return s;
         },
         openFree + history},
        {"repair barriers: history, but editing closed",
         [] {
             // Only canEdit is cleared and the model is not busy, so the result is the plain open
             // project: history is closed and validation is not.
             CommandSnapshot s = openProject();
             s.undoEmpty = s.redoEmpty = false;
             s.canEdit = false;
             return s;
         },
         openFree},
        {"a fix queue that can step",
         [] {
             // The more menu has an entry for the next issue but none for the previous one, so
             // three items are added and not four.
             CommandSnapshot s = openProject();
             s.canStepFixQueue = true;
             return s;
         },
         openFree + Items{nextIssue, previousIssue, moreNextIssue}},
        // The main window closes only with the application; another window closes on its own.
        {"another window in front",
         [] {
             CommandSnapshot s = openProject();
             s.otherWindowInFront = true;
             return s;
         },
         openFree + Items{closeWindow}},
    };
    for (const EnablingRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Items enabled =
            matching(row.snapshot(), [](const CommandState& state) { return state.enabled; });
        // The names are compared in place of the sets, so a failure prints which identifiers
        // differ.
        EXPECT_EQ(names(enabled), names(row.enabled));
    }
}

TEST(CommandStateTest, ToolbarItemsAndProjectEntriesOfTheMoreMenuExistOnlyWithAProject) {
    const auto present = [](const CommandState& state) { return state.present; };
    // Every menu item, and of the toolbar only Open PDF, More and entries 12 to 17.
    Items withoutProject;
    // Relies on the order of the enumeration: the menu items come before toolbarOpen, and the
    // toolbar and More entries from there on. A menu item added after toolbarOpen would be left
    // out of the expectation.
    for (CommandItem item : CommandState::allItems())
        if (item < toolbarOpen)
            withoutProject.insert(item);
    withoutProject =
        withoutProject + Items{toolbarOpen, toolbarMore,   moreProjects,      moreBackup,
                               moreBatch,   moreInventory, moreAgentControls, moreSettings};
    EXPECT_EQ(names(matching(CommandSnapshot{.editor = true}, present)), names(withoutProject));
    // With a project nothing is hidden. Comparing the count with commandItemCount also covers
    // items added later.
    EXPECT_EQ(matching(openProject(), present).size(), commandItemCount);
}

// A title names the action and not the state, so a hidden sidebar gives Show Sidebar. The toolbar
// button for the inspector keeps the state apart in its value.
TEST(CommandStateTest, TogglesNameWhatTheyWillDo) {
    CommandSnapshot s = openProject();
    // Only the sidebar is switched off by hand. The inspector and the reading order are left at
    // the snapshot's defaults, which the expectations below take as hidden.
    s.showSidebar = false;
    EXPECT_EQ(CommandState::of(toggleSidebar, s).title, "Show Sidebar");
    EXPECT_EQ(CommandState::of(toggleInspector, s).title, "Show Inspector");
    EXPECT_EQ(CommandState::of(toggleReadingOrder, s).title, "Show reading order");
    EXPECT_EQ(CommandState::of(toolbarInspector, s).value, "Hidden");
    s.showSidebar = s.showInspector = s.showReadingOrder = true;
    EXPECT_EQ(CommandState::of(toggleSidebar, s).title, "Hide Sidebar");
    EXPECT_EQ(CommandState::of(toggleInspector, s).title, "Hide Inspector");
    EXPECT_EQ(CommandState::of(toggleReadingOrder, s).title, "Hide reading order");
    EXPECT_EQ(CommandState::of(toolbarInspector, s).value, "Shown");
    // Without a model in focus the toggles read as off.
    EXPECT_EQ(CommandState::of(toggleInspector, {}).title, "Show Inspector");
    EXPECT_EQ(CommandState::of(toggleReadingOrder, {}).title, "Show reading order");
}

// Walks one snapshot through three stages: nothing validated, validated, then busy. The help
// changes when a result is missing and not merely because the button is disabled.
TEST(CommandStateTest, ToolbarHelpEndsWithTheMenuShortcutOrSaysWhatIsMissing) {
    CommandSnapshot s = openProject();
    EXPECT_EQ(CommandState::of(toolbarOpen, s).help, "Open PDF (Ctrl+O)");
    EXPECT_EQ(CommandState::of(toolbarValidate, s).help,
              "Repair and validate locally (Ctrl+Shift+R)");
    // There is no evidence yet, so the text says what to do first and gives no shortcut.
    EXPECT_EQ(CommandState::of(toolbarReview, s).help,
              "Validate first. Review is recorded against a checked PDF.");
    EXPECT_EQ(CommandState::of(toolbarExport, s).help,
              "Validate first to create the PDF you can export.");
    EXPECT_EQ(CommandState::of(toolbarMore, s).help, "Document tools, agent controls and settings");
    EXPECT_EQ(CommandState::of(toolbarInspector, s).help, "Show or hide inspector (Ctrl+Alt+I)");
    // With evidence and an exportable output, both texts change from the missing step to the
    // action and its shortcut.
    s.evidence = s.candidate = s.canExport = true;
    EXPECT_EQ(CommandState::of(toolbarReview, s).help, "Accessibility review (Ctrl+Alt+R)");
    EXPECT_EQ(CommandState::of(toolbarExport, s).help, "Export PDF (Ctrl+Shift+E)");
    // Busy: review is unavailable but evidence exists, so the help names the shortcut.
    s.busy = true;
    // Cleared by hand together with setting busy, as the snapshot does not work one out from the
    // other.
    s.canExport = false;
    EXPECT_FALSE(CommandState::of(toolbarReview, s).enabled);
    EXPECT_EQ(CommandState::of(toolbarReview, s).help, "Accessibility review (Ctrl+Alt+R)");
}

// Pins exact lists. An empty sequence in a row stands for no shortcut at all, as for toolbar and
// More entries that repeat a menu command whose shortcut belongs to the menu item.
TEST(CommandStateTest, ShortcutsFollowTheDesktopKeys) {
    struct Row {
        CommandItem item;
        QKeySequence keys;
    };
    const Row rows[] = {
        {review, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)},
        {validate, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
        {fitPage, QKeySequence(Qt::CTRL | Qt::Key_0)},
        // Ctrl+Alt+T opens a terminal on common desktops.
        {documentTools, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T)},
        {agentControls, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)},
        {contrast, QKeySequence()},
        {toolbarValidate, QKeySequence()},
        {moreUndo, QKeySequence()},
    };
    for (const Row& row : rows) {
        const CommandState state = CommandState::of(row.item, openProject());
        SCOPED_TRACE(state.identifier.toStdString());
        // An empty row must match an empty list. A list holding one empty sequence would be a
        // different value and would fail.
        EXPECT_EQ(state.shortcuts,
                  row.keys.isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{row.keys});
    }
}

// Standard actions may have several keys, depending on the desktop, so this test asks whether the
// familiar one is among them and does not fix the list.
TEST(CommandStateTest, ShortcutsAreTheDesktopsOwnAndNeverUseTheSuperKey) {
    struct Row {
        CommandItem item;
        QKeySequence answers;
    };
    const Row rows[] = {
        {openPDF, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {saveProject, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {closeWindow, QKeySequence(Qt::CTRL | Qt::Key_W)},
        {quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        // No desktop Qt knows names a key for the preferences; Ctrl+, is the common one.
        {settings, QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {undoRepair, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {redoRepair, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {zoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {zoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {help, QKeySequence(Qt::Key_F1)},
        {toggleSidebar, QKeySequence(Qt::Key_F9)},
    };
    for (const Row& row : rows) {
        // Read with an empty snapshot: the keys have to be there even when no model is in focus.
        const QList<QKeySequence> shortcuts = CommandState::of(row.item, {}).shortcuts;
        EXPECT_TRUE(shortcuts.contains(row.answers))
            << names({row.item}) << "does not answer " << row.answers.toString().toStdString();
    }
    // Every key the desktop gives for redoing, not only the first.
    EXPECT_EQ(CommandState::of(redoRepair, {}).shortcuts,
              QKeySequence::keyBindings(QKeySequence::Redo));
    // Goes through every shortcut of every item, so a new command is covered without a row of its
    // own. Qt calls the Super key Meta, and the first key combination of each sequence is the one
    // tested.
    for (CommandItem item : CommandState::allItems())
        for (const QKeySequence& keys : CommandState::of(item, {}).shortcuts)
            EXPECT_FALSE(keys[0].keyboardModifiers() & Qt::MetaModifier)
                << names({item}) << keys.toString().toStdString();
}

} // namespace
} // namespace pelorin::test
