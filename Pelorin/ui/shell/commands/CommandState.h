#pragma once

#include "Pelorin/ui/shell/commands/CommandSnapshot.h"

#include <QKeySequence>
#include <QString>
#include <QStyle>

#include <array>

namespace pelorin {

// Every item of the menu bar, of the workspace toolbar and of the toolbar's More menu, in the
// order each of them shows its items.
enum class CommandItem {
    // File menu.
    openPDF,
    recoverProject,
    savedProjects,
    projectBackup,
    batchChecks,
    folderInventory,
    saveProject,
    closeWindow,
    exportRepaired,
    saveOriginal,
    exportReport,
    exportEvidence,
    statementDraft,
    settings,
    agentControls,
    quit,
    // View menu.
    toggleSidebar,
    toggleInspector,
    zoomIn,
    zoomOut,
    fitPage,
    // Document menu.
    compareOutput,
    checkpoints,
    navigation,
    structure,
    semantics,
    contrast,
    documentTools,
    pageTools,
    review,
    toggleReadingOrder,
    structurePreview,
    advisories,
    nextIssue,
    previousIssue,
    undoRepair,
    redoRepair,
    validate,
    showOriginal,
    showChecked,
    // Help menu.
    walkthrough,
    diagnostics,
    help,
    // Workspace toolbar.
    toolbarOpen,
    toolbarValidate,
    toolbarReview,
    toolbarExport,
    toolbarMore,
    toolbarInspector,
    // The toolbar's More menu; the entries up to moreRedo exist only while a project is open.
    moreStructure,
    moreSemantics,
    moreCheckpoints,
    moreCompare,
    moreNavigation,
    morePreview,
    moreAdvisories,
    moreNextIssue,
    moreTools,
    moreUndo,
    moreRedo,
    moreProjects,
    moreBackup,
    moreBatch,
    moreInventory,
    moreAgentControls,
    moreSettings,
};

inline constexpr std::size_t commandItemCount = std::size_t(CommandItem::moreSettings) + 1;

// How one item shows for one snapshot: whether it is there and usable, what it reads and what
// its tooltip says. Menus and toolbar only read it.
struct CommandState {
    // The accessibility identifier.
    QString identifier;
    QString title;
    // The tooltip; it ends with the matching menu shortcut in the desktop's own key text.
    QString help;
    // The item's own shortcuts, the first of them shown in the menu; toolbar items carry none.
    QList<QKeySequence> shortcuts;
    // A freedesktop icon name and the style's icon where the theme lacks it; none for menu items.
    QString icon;
    QStyle::StandardPixmap fallbackIcon = QStyle::SP_CustomBase;
    // The accessibility value of a toggle ("Shown" or "Hidden"); empty for the others.
    QString value;
    bool present = true;
    bool enabled = true;

    static CommandState of(CommandItem item, const CommandSnapshot& snapshot);
    static std::array<CommandItem, commandItemCount> allItems();
};

} // namespace pelorin
