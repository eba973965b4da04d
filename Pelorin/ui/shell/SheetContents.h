#pragma once

#include "Pelorin/ui/settings/DiagnosticsSources.h"
#include "Pelorin/ui/shell/SheetRegistry.h"

#include <functional>
#include <memory>

class QWidget;

namespace pelorin {

class AgentController;
class Announcer;
class DocumentModel;
class Executor;
class ProjectStore;
class RecoveryDraft;
class RuleLibrary;
struct DocumentToolsSheets;

// Builds the content of the main window's sheets. The sheets that exist build themselves; every
// other sheet holds its place with its header until its workspace exists.
class SheetContents {
public:
    SheetContents(DocumentModel& editor, RecoveryDraft& draft, DiagnosticsSources sources,
                  Announcer& announcer);

    QWidget* build(const SheetEntry& entry, std::function<void()> close) const;

    // The agent controller of the agent controls sheet.
    void setAgents(AgentController& agents) { agents_ = &agents; }
    // The project store of the saved projects sheet, and where its calls are awaited, a
    // portable backup is sealed and a folder inventory scans; its rule library serves the batch
    // sheet, whose run works there too.
    void setLibrary(ProjectStore& store, Executor& executor);

private:
    DocumentToolsSheets toolsSheets() const;
    QWidget* batchSheet(std::function<void()> close) const;
    DocumentModel& editor_;
    RecoveryDraft& draft_;
    DiagnosticsSources sources_;
    Announcer& announcer_;
    AgentController* agents_ = nullptr;
    ProjectStore* store_ = nullptr;
    Executor* executor_ = nullptr;
    std::shared_ptr<RuleLibrary> rules_;
};

} // namespace pelorin
