#pragma once

namespace pelorin {

class AgentController;
class DocumentModel;

// What the menus and the workspace toolbar know of the window's document when they are drawn:
// a plain value, so their titles and enabling are a pure function of it.
struct CommandSnapshot {
    // A document model is in focus.
    bool editor = false;
    bool project = false;
    bool busy = false;
    // An agent has editing control.
    bool agentEnabled = false;
    // The open project has validation evidence and a checked output.
    bool evidence = false;
    bool candidate = false;
    bool undoEmpty = true;
    bool redoEmpty = true;
    bool canEdit = false;
    bool canValidate = false;
    bool canExport = false;
    bool canStepFixQueue = false;
    // The document sidebar is among the window's columns.
    bool showSidebar = true;
    bool showInspector = false;
    bool showReadingOrder = false;
    // A window of the application other than the main window is in front; the main window
    // itself closes only with the application.
    bool otherWindowInFront = false;

    // The snapshot of `editor` (none when no model is in focus) under `agents`, in a window
    // whose sidebar is shown or not, while another window is in front or not.
    static CommandSnapshot of(const DocumentModel* editor, const AgentController& agents,
                              bool showSidebar, bool otherWindowInFront = false);
};

} // namespace pelorin
