/*
 * Works out how a menu or toolbar item looks and whether it can be used, from a constant table and
 * a CommandSnapshot. The table has one Definition per CommandItem, holding its texts, keys and
 * icon, and names its conditions as Rule, Presence and Toggle values instead of code.
 * CommandState::of looks up the definition, and the helpers evaluate those conditions against the
 * snapshot. Nothing here reads the live model or keeps changing state, so the same item and
 * snapshot give the same result, and a state must be computed again once the snapshot is out of
 * date.
 */
#include "Pelorin/ui/shell/commands/CommandState.h"

#include <optional>

namespace pelorin {

namespace {

// When an item is usable, in the terms of the menus: "free" means a model in focus that is not
// busy and not under agent control.
enum class Rule {
    // Holds even without a model in focus, as Settings, Quit and Help need.
    always,
    // A window other than the main window is in front.
    otherWindow,
    // Asks for no open project, so Open PDF and Saved projects work in an empty window.
    free,
    // A model in focus, even a busy one or one under agent control; diagnostics can be saved in
    // that state.
    editor,
    // A model in focus with no agent in control.
    guidance,
    // An open project, whether or not the model is busy or an agent is in control, so saving,
    // zooming and the view toggles stay usable during a long operation.
    project,
    // The evidence and candidate variants add one more condition each: validation evidence, or a
    // checked output to show or compare.
    projectEvidence,
    projectCandidate,
    // Both `project` and `free`, for the sheets that must not open while the model is busy or an
    // agent has control.
    projectFree,
    projectFreeEvidence,
    projectFreeCandidate,
    // The next three take the model's own answer from the snapshot instead of deriving it from the
    // project's parts.
    canExport,
    canValidate,
    canStepFixQueue,
    // Undo and redo need an open project that may be edited and a history that is not empty in
    // their direction.
    undoable,
    redoable,
};

// Whether an item exists at all, apart from whether it is enabled. Without a project a
// `withProject` item disappears, while a menu item with `always` keeps its place and is merely
// disabled.
enum class Presence { always, withProject };

// The model flag a toggle item follows.
enum class Toggle { none, sidebar, inspector, readingOrder };

// One row of the table. The rows use designated initializers, which C++ requires in the order of
// declaration, so moving a field here means reordering the rows that set it. Texts are plain char
// pointers so that the whole table can be constexpr; of() turns them into QString.
struct Definition {
    CommandItem item;
    const char* identifier;
    const char* title;
    // A row that leaves this out is enabled in any state, so a new command that touches the
    // document must name its rule.
    Rule enabledWhen = Rule::always;
    // The desktop's own keys for this kind of command where Qt knows them; `keys` where it does
    // not, or gives none on this desktop.
    std::optional<QKeySequence::StandardKey> standardKeys = {};
    // Also the only source of keys for commands that have no standard key in Qt, such as
    // Ctrl+Shift+E for the export.
    std::optional<QKeyCombination> keys = {};
    Presence presence = Presence::always;
    Toggle toggle = Toggle::none;
    // Title and accessibility value while the toggle's flag is on, and while it is off.
    const char* titleOn = nullptr;
    // A set `valueOn` is what gives the item an accessibility value; `valueOff` is read only then,
    // so the two belong together.
    const char* valueOn = nullptr;
    const char* valueOff = nullptr;
    // The help text, followed by the shortcut of `helpKeysOf` when one is named; while
    // `helpWhen` does not hold, `helpOtherwise` replaces it.
    const char* help = nullptr;
    // The item named here must have a shortcut of its own, because helpOf takes the first one from
    // its list without checking for an empty list.
    std::optional<CommandItem> helpKeysOf = {};
    // Kept apart from `enabledWhen`: with evidence present but the model busy, the review button
    // is disabled, yet its help does not tell the user to validate first.
    Rule helpWhen = Rule::always;
    // Must be set wherever `helpWhen` is anything but `always`, since it is then the text shown
    // while that rule fails.
    const char* helpOtherwise = nullptr;
    // Stays null for menu items, which turns into an empty string in the resulting state.
    const char* icon = nullptr;
    // SP_CustomBase serves as the "no icon" value here, the same default as in CommandState.
    QStyle::StandardPixmap fallbackIcon = QStyle::SP_CustomBase;
};

// These helpers are constexpr because the table that uses them is; ctrl(Qt::Key_O), for example,
// stands for Ctrl+O.
constexpr QKeyCombination ctrl(Qt::Key key) {
    return Qt::CTRL | key;
}
constexpr QKeyCombination ctrlShift(Qt::Key key) {
    return Qt::CTRL | Qt::SHIFT | key;
}
constexpr QKeyCombination ctrlAlt(Qt::Key key) {
    return Qt::CTRL | Qt::ALT | key;
}
// Ctrl+Alt+T opens a terminal on common desktops, so that shortcut takes Shift as well.
constexpr QKeyCombination ctrlAltShift(Qt::Key key) {
    return Qt::CTRL | Qt::ALT | Qt::SHIFT | key;
}

using enum CommandItem;

// Indexed by the enumerator's number, so a row's position matters and a new item needs its row at
// the same place as in CommandItem. Toolbar and More rows repeat the rule of their menu
// counterpart but leave out the keys: in Qt, two active actions with one key sequence make it
// ambiguous. For the same reason the `keys` given here differ from one another, and a new one
// should too.
constexpr Definition definitions[] = {
    {.item = openPDF,
     .identifier = "file.open",
     .title = "Open PDF…",
     .enabledWhen = Rule::free,
     .standardKeys = QKeySequence::Open,
     .keys = ctrl(Qt::Key_O)},
    {.item = recoverProject,
     .identifier = "file.recover",
     .title = "Recover last project",
     .enabledWhen = Rule::free},
    {.item = savedProjects,
     .identifier = "file.projects",
     .title = "Saved projects…",
     .enabledWhen = Rule::free,
     .keys = ctrlShift(Qt::Key_O)},
    {.item = projectBackup,
     .identifier = "file.backup",
     .title = "Encrypted project backup…",
     .enabledWhen = Rule::free},
    {.item = batchChecks,
     .identifier = "file.batch",
     .title = "Local batch checks…",
     .enabledWhen = Rule::free},
    {.item = folderInventory,
     .identifier = "file.inventory",
     .title = "Inventory a folder…",
     .enabledWhen = Rule::free},
    {.item = saveProject,
     .identifier = "file.save",
     .title = "Save project",
     .enabledWhen = Rule::project,
     .standardKeys = QKeySequence::Save,
     .keys = ctrl(Qt::Key_S)},
    {.item = closeWindow,
     .identifier = "file.close-window",
     .title = "Close Window",
     .enabledWhen = Rule::otherWindow,
     .standardKeys = QKeySequence::Close,
     .keys = ctrl(Qt::Key_W)},
    {.item = exportRepaired,
     .identifier = "file.export-pdf",
     .title = "Export repaired PDF…",
     .enabledWhen = Rule::canExport,
     .keys = ctrlShift(Qt::Key_E)},
    {.item = saveOriginal,
     .identifier = "file.save-original",
     .title = "Save original copy…",
     .enabledWhen = Rule::project},
    {.item = exportReport,
     .identifier = "file.export-report",
     .title = "Export report…",
     .enabledWhen = Rule::projectEvidence},
    {.item = exportEvidence,
     .identifier = "file.export-evidence",
     .title = "Export JSON evidence…",
     .enabledWhen = Rule::projectEvidence},
    {.item = statementDraft,
     .identifier = "file.statement",
     .title = "Accessibility statement draft…",
     .enabledWhen = Rule::projectFreeEvidence},
    {.item = settings,
     .identifier = "app.settings",
     .title = "Settings…",
     .standardKeys = QKeySequence::Preferences,
     .keys = ctrl(Qt::Key_Comma)},
    {.item = agentControls,
     .identifier = "app.agent-controls",
     .title = "Agent controls…",
     .keys = ctrlAlt(Qt::Key_A)},
    {.item = quit,
     .identifier = "app.quit",
     .title = "Quit",
     .standardKeys = QKeySequence::Quit,
     .keys = ctrl(Qt::Key_Q)},
    {.item = toggleSidebar,
     .identifier = "view.sidebar",
     .title = "Show Sidebar",
     .enabledWhen = Rule::project,
     // F9 shows and hides the side pane on the common desktops; the Super key is theirs.
     .keys = Qt::Key_F9,
     .toggle = Toggle::sidebar,
     .titleOn = "Hide Sidebar"},
    {.item = toggleInspector,
     .identifier = "view.inspector",
     .title = "Show Inspector",
     .enabledWhen = Rule::project,
     .keys = ctrlAlt(Qt::Key_I),
     .toggle = Toggle::inspector,
     .titleOn = "Hide Inspector"},
    {.item = zoomIn,
     .identifier = "view.zoom-in",
     .title = "Zoom In",
     .enabledWhen = Rule::project,
     .standardKeys = QKeySequence::ZoomIn,
     .keys = ctrl(Qt::Key_Plus)},
    {.item = zoomOut,
     .identifier = "view.zoom-out",
     .title = "Zoom Out",
     .enabledWhen = Rule::project,
     .standardKeys = QKeySequence::ZoomOut,
     .keys = ctrl(Qt::Key_Minus)},
    {.item = fitPage,
     .identifier = "view.fit-page",
     .title = "Fit Page",
     .enabledWhen = Rule::project,
     .keys = ctrl(Qt::Key_0)},
    {.item = compareOutput,
     .identifier = "document.compare",
     .title = "Compare checked output…",
     .enabledWhen = Rule::projectFreeCandidate,
     .keys = ctrlAlt(Qt::Key_C)},
    {.item = checkpoints,
     .identifier = "document.checkpoints",
     .title = "Repair checkpoints…",
     .enabledWhen = Rule::projectFree,
     .keys = ctrlAlt(Qt::Key_K)},
    {.item = navigation,
     .identifier = "document.navigation",
     .title = "Document navigation…",
     .enabledWhen = Rule::projectFree,
     .keys = ctrlAlt(Qt::Key_N)},
    {.item = structure,
     .identifier = "document.structure",
     .title = "Structure workspace…",
     .enabledWhen = Rule::projectFree,
     .keys = ctrlAlt(Qt::Key_S)},
    {.item = semantics,
     .identifier = "document.semantics",
     .title = "Fonts & tag roles…",
     .enabledWhen = Rule::projectFree,
     .keys = ctrlAlt(Qt::Key_U)},
    {.item = contrast,
     .identifier = "document.contrast",
     .title = "Check and fix contrast…",
     .enabledWhen = Rule::project},
    {.item = documentTools,
     .identifier = "document.tools-menu",
     .title = "Document tools…",
     .enabledWhen = Rule::projectFree,
     .keys = ctrlAltShift(Qt::Key_T)},
    {.item = pageTools,
     .identifier = "document.page-tools",
     .title = "Page tools…",
     .enabledWhen = Rule::projectFree},
    {.item = review,
     .identifier = "document.review-menu",
     .title = "Accessibility review…",
     .enabledWhen = Rule::projectFreeEvidence,
     .keys = ctrlAlt(Qt::Key_R)},
    {.item = toggleReadingOrder,
     .identifier = "document.reading-order",
     .title = "Show reading order",
     .enabledWhen = Rule::project,
     .keys = ctrlAlt(Qt::Key_O),
     .toggle = Toggle::readingOrder,
     .titleOn = "Hide reading order"},
    {.item = structurePreview,
     .identifier = "document.structure-preview",
     .title = "Structure preview…",
     .enabledWhen = Rule::projectFree,
     .keys = ctrlAlt(Qt::Key_P)},
    {.item = advisories,
     .identifier = "document.advisories",
     .title = "Advisory checks…",
     .enabledWhen = Rule::projectFree},
    {.item = nextIssue,
     .identifier = "document.next-issue",
     .title = "Next issue",
     .enabledWhen = Rule::canStepFixQueue,
     .keys = ctrlAlt(Qt::Key_BracketRight)},
    {.item = previousIssue,
     .identifier = "document.previous-issue",
     .title = "Previous issue",
     .enabledWhen = Rule::canStepFixQueue,
     .keys = ctrlAlt(Qt::Key_BracketLeft)},
    {.item = undoRepair,
     .identifier = "document.undo",
     .title = "Undo repair",
     .enabledWhen = Rule::undoable,
     .standardKeys = QKeySequence::Undo,
     .keys = ctrl(Qt::Key_Z)},
    {.item = redoRepair,
     .identifier = "document.redo",
     .title = "Redo repair",
     .enabledWhen = Rule::redoable,
     .standardKeys = QKeySequence::Redo,
     .keys = ctrlShift(Qt::Key_Z)},
    {.item = validate,
     .identifier = "document.validate-menu",
     .title = "Repair and validate",
     .enabledWhen = Rule::canValidate,
     .keys = ctrlShift(Qt::Key_R)},
    {.item = showOriginal,
     .identifier = "document.show-original",
     .title = "Show original",
     .enabledWhen = Rule::project,
     .keys = ctrlAlt(Qt::Key_1)},
    {.item = showChecked,
     .identifier = "document.show-checked",
     .title = "Show checked output",
     .enabledWhen = Rule::projectCandidate,
     .keys = ctrlAlt(Qt::Key_2)},
    {.item = walkthrough,
     .identifier = "help.walkthrough",
     .title = "Guided first document…",
     .enabledWhen = Rule::guidance},
    {.item = diagnostics,
     .identifier = "help.diagnostics",
     .title = "Save diagnostics…",
     .enabledWhen = Rule::editor},
    {.item = help,
     .identifier = "help.help",
     .title = "Pelorin Help",
     .standardKeys = QKeySequence::HelpContents,
     .keys = Qt::Key_F1},
    {.item = toolbarOpen,
     .identifier = "document.open",
     .title = "Open PDF",
     .enabledWhen = Rule::free,
     .help = "Open PDF",
     .helpKeysOf = openPDF,
     .icon = "document-open",
     .fallbackIcon = QStyle::SP_DialogOpenButton},
    {.item = toolbarValidate,
     .identifier = "document.validate",
     .title = "Validate",
     .enabledWhen = Rule::canValidate,
     .presence = Presence::withProject,
     .help = "Repair and validate locally",
     .helpKeysOf = validate,
     .icon = "security-high",
     .fallbackIcon = QStyle::SP_DialogApplyButton},
    {.item = toolbarReview,
     .identifier = "document.review",
     .title = "Accessibility review",
     .enabledWhen = Rule::projectFreeEvidence,
     .presence = Presence::withProject,
     .help = "Accessibility review",
     .helpKeysOf = review,
     .helpWhen = Rule::projectEvidence,
     .helpOtherwise = "Validate first. Review is recorded against a checked PDF.",
     .icon = "checkbox",
     .fallbackIcon = QStyle::SP_FileDialogListView},
    {.item = toolbarExport,
     .identifier = "document.export",
     .title = "Export PDF",
     .enabledWhen = Rule::canExport,
     .presence = Presence::withProject,
     .help = "Export PDF",
     .helpKeysOf = exportRepaired,
     .helpWhen = Rule::canExport,
     .helpOtherwise = "Validate first to create the PDF you can export.",
     .icon = "document-send",
     .fallbackIcon = QStyle::SP_DialogSaveButton},
    {.item = toolbarMore,
     .identifier = "workspace.more",
     .title = "More",
     .help = "Document tools, agent controls and settings",
     .icon = "open-menu",
     .fallbackIcon = QStyle::SP_ToolBarHorizontalExtensionButton},
    {.item = toolbarInspector,
     .identifier = "workspace.inspector",
     .title = "Inspector",
     .presence = Presence::withProject,
     .toggle = Toggle::inspector,
     .valueOn = "Shown",
     .valueOff = "Hidden",
     .help = "Show or hide inspector",
     .helpKeysOf = toggleInspector,
     .icon = "sidebar-show-right",
     .fallbackIcon = QStyle::SP_FileDialogDetailedView},
    {.item = moreStructure,
     .identifier = "more.structure",
     .title = "Structure workspace…",
     .enabledWhen = Rule::projectFree,
     .presence = Presence::withProject,
     .icon = "format-indent-more",
     .fallbackIcon = QStyle::SP_FileDialogListView},
    {.item = moreSemantics,
     .identifier = "more.semantics",
     .title = "Fonts & tag roles…",
     .enabledWhen = Rule::projectFree,
     .presence = Presence::withProject,
     .icon = "preferences-desktop-font",
     .fallbackIcon = QStyle::SP_FileDialogContentsView},
    {.item = moreCheckpoints,
     .identifier = "more.checkpoints",
     .title = "Repair checkpoints…",
     .enabledWhen = Rule::projectFree,
     .presence = Presence::withProject,
     .icon = "document-open-recent",
     .fallbackIcon = QStyle::SP_BrowserReload},
    {.item = moreCompare,
     .identifier = "more.compare",
     .title = "Compare checked output…",
     .enabledWhen = Rule::projectFreeCandidate,
     .presence = Presence::withProject,
     .icon = "view-split-left-right",
     .fallbackIcon = QStyle::SP_FileDialogDetailedView},
    {.item = moreNavigation,
     .identifier = "more.navigation",
     .title = "Document navigation…",
     .enabledWhen = Rule::projectFree,
     .presence = Presence::withProject,
     .icon = "bookmark-new",
     .fallbackIcon = QStyle::SP_DirLinkIcon},
    {.item = morePreview,
     .identifier = "more.structure-preview",
     .title = "Structure preview…",
     .enabledWhen = Rule::projectFree,
     .presence = Presence::withProject,
     .icon = "format-justify-left",
     .fallbackIcon = QStyle::SP_FileDialogInfoView},
    {.item = moreAdvisories,
     .identifier = "more.advisories",
     .title = "Advisory checks…",
     .enabledWhen = Rule::projectFree,
     .presence = Presence::withProject,
     .icon = "dialog-information",
     .fallbackIcon = QStyle::SP_MessageBoxInformation},
    {.item = moreNextIssue,
     .identifier = "more.next-issue",
     .title = "Next issue",
     .enabledWhen = Rule::canStepFixQueue,
     .presence = Presence::withProject,
     .icon = "go-next",
     .fallbackIcon = QStyle::SP_ArrowForward},
    {.item = moreTools,
     .identifier = "document.tools",
     .title = "Document tools…",
     .enabledWhen = Rule::projectFree,
     .presence = Presence::withProject,
     .icon = "preferences-other",
     .fallbackIcon = QStyle::SP_FileDialogDetailedView},
    {.item = moreUndo,
     .identifier = "more.undo",
     .title = "Undo repair",
     .enabledWhen = Rule::undoable,
     .presence = Presence::withProject,
     .icon = "edit-undo",
     .fallbackIcon = QStyle::SP_ArrowBack},
    {.item = moreRedo,
     .identifier = "more.redo",
     .title = "Redo repair",
     .enabledWhen = Rule::redoable,
     .presence = Presence::withProject,
     .icon = "edit-redo",
     .fallbackIcon = QStyle::SP_ArrowForward},
    {.item = moreProjects,
     .identifier = "more.projects",
     .title = "Saved projects…",
     .enabledWhen = Rule::free,
     .icon = "folder",
     .fallbackIcon = QStyle::SP_DirIcon},
    {.item = moreBackup,
     .identifier = "more.backup",
     .title = "Encrypted backup…",
     .enabledWhen = Rule::free,
     .icon = "drive-harddisk",
     .fallbackIcon = QStyle::SP_DriveHDIcon},
    {.item = moreBatch,
     .identifier = "more.batch",
     .title = "Local batch checks…",
     .enabledWhen = Rule::free,
     .icon = "edit-copy",
     .fallbackIcon = QStyle::SP_FileIcon},
    {.item = moreInventory,
     .identifier = "more.inventory",
     .title = "Inventory a folder…",
     .enabledWhen = Rule::free,
     .icon = "system-search",
     .fallbackIcon = QStyle::SP_DirOpenIcon},
    {.item = moreAgentControls,
     .identifier = "agent.controls",
     .title = "Agent controls…",
     .icon = "utilities-terminal",
     .fallbackIcon = QStyle::SP_ComputerIcon},
    {.item = moreSettings,
     .identifier = "more.settings",
     .title = "Settings…",
     .icon = "preferences-system",
     .fallbackIcon = QStyle::SP_FileDialogDetailedView},
};

// Checks positions first. With recoverProject and savedProjects swapped, index 1 would hold
// savedProjects while CommandItem(1) is recoverProject, and the result is false.
constexpr bool inItemOrder() {
    for (std::size_t index = 0; index < std::size(definitions); ++index)
        if (definitions[index].item != CommandItem(index))
            return false;
    // Catches a table that is too short: if the last row were missing, the remaining rows would
    // still match their positions and only the count would differ. The count is derived from
    // moreSettings, so that enumerator must stay the last one.
    return std::size(definitions) == commandItemCount;
}
// Makes a missing or misplaced row a build error instead of an item that shows another item's
// title and rule.
static_assert(inItemOrder(), "one definition per item, in the items' order");

// A plain array access without a range check. It relies on the assertion above and on `item` being
// a real enumerator.
const Definition& definitionOf(CommandItem item) {
    return definitions[std::size_t(item)];
}

// The one place where rules get their meaning, used both for enabling an item and for choosing its
// help text.
bool holds(Rule rule, const CommandSnapshot& s) {
    // Asks for the model too, so a snapshot filled in by hand with a project but no model counts
    // as having no project.
    const bool project = s.editor && s.project;
    // With an open project and a busy model this is false while `project` is true: Save project
    // stays enabled, but Open PDF and the structure workspace do not.
    const bool free = s.editor && !s.busy && !s.agentEnabled;
    switch (rule) {
    case Rule::always:
        return true;
    case Rule::otherWindow:
        // Looks at the windows only, so another window can be closed whether or not a model is in
        // focus.
        return s.otherWindowInFront;
    case Rule::free:
        return free;
    case Rule::editor:
        return s.editor;
    case Rule::guidance:
        // Unlike `free`, this ignores `busy`, so the guided first document can be started during
        // an operation.
        return s.editor && !s.agentEnabled;
    case Rule::project:
        return project;
    case Rule::projectEvidence:
        return project && s.evidence;
    case Rule::projectCandidate:
        return project && s.candidate;
    case Rule::projectFree:
        return project && free;
    case Rule::projectFreeEvidence:
        return project && free && s.evidence;
    case Rule::projectFreeCandidate:
        return project && free && s.candidate;
    case Rule::canExport:
        // The model check repeats what CommandSnapshot::of ensures by its defaults, and also
        // covers snapshots built another way.
        return s.editor && s.canExport;
    case Rule::canValidate:
        return s.editor && s.canValidate;
    case Rule::canStepFixQueue:
        return s.editor && s.canStepFixQueue;
    case Rule::undoable:
        // The same canEdit condition that CommandRunner::stepHistory tests again when the command
        // runs, as the state may have changed since the snapshot. With an empty history the item
        // is disabled even if editing is allowed.
        return project && s.canEdit && !s.undoEmpty;
    case Rule::redoable:
        return project && s.canEdit && !s.redoEmpty;
    }
    // Reached only by a value outside the enumerators, which then counts as not allowed.
    return false;
}

// Reads the flags without asking for a model or project. With no document and the sidebar flag at
// its default of true, the disabled menu item therefore reads "Hide Sidebar".
bool toggledOn(Toggle toggle, const CommandSnapshot& s) {
    switch (toggle) {
    case Toggle::none:
        return false;
    case Toggle::sidebar:
        return s.showSidebar;
    case Toggle::inspector:
        return s.showInspector;
    case Toggle::readingOrder:
        return s.showReadingOrder;
    }
    return false;
}

// Tries the desktop's bindings first, then the row's own keys, then gives none. Where the desktop
// binds nothing to Preferences, for instance, Settings gets Ctrl+Comma.
QList<QKeySequence> shortcutsOf(const Definition& definition) {
    if (definition.standardKeys) {
        // The platform may bind several sequences to one command. All of them are returned in its
        // order, and the first is the one shown in help texts.
        const QList<QKeySequence> desktop = QKeySequence::keyBindings(*definition.standardKeys);
        if (!desktop.isEmpty())
            return desktop;
    }
    if (definition.keys)
        return {QKeySequence(*definition.keys)};
    // The normal result for toolbar and More items, and for menu items without a key, such as
    // Recover last project.
    return {};
}

// Called only for rows with a help text. The default `helpWhen` of `always` holds for any
// snapshot, so rows without a replacement text never get as far as reading it.
QString helpOf(const Definition& definition, const CommandSnapshot& s) {
    if (!holds(definition.helpWhen, s))
        return QString::fromUtf8(definition.helpOtherwise);
    QString help = QString::fromUtf8(definition.help);
    // The shortcut is looked up through the menu item instead of being written into the text, so
    // tooltip and menu agree on any desktop. For toolbarValidate, which names validate,
    // Ctrl+Shift+R is appended in brackets. The items named in the table all have fallback `keys`,
    // so the list has a first element.
    if (definition.helpKeysOf)
        help += QStringLiteral(" (%1)").arg(shortcutsOf(definitionOf(*definition.helpKeysOf))
                                                .constFirst()
                                                .toString(QKeySequence::NativeText));
    return help;
}

} // namespace

// Starts from a default state and fills it from the row, so a part the row leaves out stays empty.
CommandState CommandState::of(CommandItem item, const CommandSnapshot& snapshot) {
    const Definition& definition = definitionOf(item);
    const bool on = toggledOn(definition.toggle, snapshot);
    CommandState state;
    // Identifiers and icon names are plain ASCII; titles and help go through UTF-8 because they
    // contain characters such as the ellipsis.
    state.identifier = QString::fromLatin1(definition.identifier);
    // A toggle may lack a `titleOn`: toolbarInspector keeps the title "Inspector" in both states
    // and reports the difference through its value instead.
    state.title =
        QString::fromUtf8(on && definition.titleOn ? definition.titleOn : definition.title);
    if (definition.help)
        state.help = helpOf(definition, snapshot);
    state.shortcuts = shortcutsOf(definition);
    state.icon = QString::fromLatin1(definition.icon);
    state.fallbackIcon = definition.fallbackIcon;
    // The test is on `valueOn`, not on the toggle, so the menu toggles, which change their title,
    // get no value.
    if (definition.valueOn)
        state.value = QString::fromUtf8(on ? definition.valueOn : definition.valueOff);
    // Without a project toolbarValidate is absent, while the menu's validate item is present but
    // disabled.
    state.present =
        definition.presence == Presence::always || (snapshot.editor && snapshot.project);
    // Worked out independently of `present`, so an absent item can still be marked enabled:
    // toolbarInspector has no rule of its own and is simply not there without a project.
    state.enabled = holds(definition.enabledWhen, snapshot);
    return state;
}

// Counts through the underlying numbers, which works because CommandItem assigns no explicit
// values and so runs from zero without gaps. The result has the enumerators' order, which is also
// the display order within each menu.
std::array<CommandItem, commandItemCount> CommandState::allItems() {
    std::array<CommandItem, commandItemCount> items{};
    for (std::size_t index = 0; index < commandItemCount; ++index)
        items[index] = CommandItem(index);
    return items;
}

} // namespace pelorin
