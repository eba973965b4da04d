#include "Pelorin/ui/shell/SheetContents.h"

#include "Pelorin/model/batch/StoreRuleLibrary.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/review/DocumentReviewHost.h"
#include "Pelorin/model/shell/SharedPoolExecutor.h"
#include "Pelorin/model/structure/DocumentStructureHost.h"
#include "Pelorin/model/tools/DocumentPageToolsHost.h"
#include "Pelorin/model/tools/DocumentToolsHost.h"
#include "Pelorin/ui/advisories/AdvisoryWorkspace.h"
#include "Pelorin/ui/agent/AgentControls.h"
#include "Pelorin/ui/batch/BatchWorkspace.h"
#include "Pelorin/ui/batch/InventoryWorkspace.h"
#include "Pelorin/ui/colour/ColorWorkspace.h"
#include "Pelorin/ui/drafting/OCRWorkspace.h"
#include "Pelorin/ui/panels/StructurePreviewSheet.h"
#include "Pelorin/ui/panels/WalkthroughIntro.h"
#include "Pelorin/ui/projects/ProjectBackup.h"
#include "Pelorin/ui/projects/ProjectHistory.h"
#include "Pelorin/ui/projects/ProjectLibrary.h"
#include "Pelorin/ui/projects/RecoveryOfferSheet.h"
#include "Pelorin/ui/review/ComparisonWorkspace.h"
#include "Pelorin/ui/review/ReviewWorkspace.h"
#include "Pelorin/ui/review/StatementWorkspace.h"
#include "Pelorin/ui/settings/DiagnosticsSheet.h"
#include "Pelorin/ui/structure/StructureWorkspace.h"
#include "Pelorin/ui/tools/DocumentTools.h"
#include "Pelorin/ui/tools/FormWorkspace.h"
#include "Pelorin/ui/tools/NavigationWorkspace.h"
#include "Pelorin/ui/tools/PageToolsWorkspace.h"
#include "Pelorin/ui/tools/SemanticWorkspace.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QVBoxLayout>

#include <string_view>

namespace pelorin {

namespace {

QWidget* placeholderSheet(const SheetEntry& entry, std::function<void()> close) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SheetHeader(entry.title, QString(), QStringLiteral("document-properties"),
                                      std::move(close), content));
    layout->addStretch(1);
    return content;
}

} // namespace

// The sheets the document tools open over themselves. The review of recognised text and the
// form-control builder plug in here as they arrive; until then their buttons open nothing.
DocumentToolsSheets SheetContents::toolsSheets() const {
    DocumentToolsSheets sheets;
    sheets.recognisedText = [this](std::function<void()> close) -> QWidget* {
        return new OCRWorkspace(editor_, announcer_, std::move(close));
    };
    sheets.colors = [this](std::function<void()> close) -> QWidget* {
        return ColorWorkspace::make(editor_, announcer_, std::move(close));
    };
    sheets.formBuilder = [this](QWidget& over) -> QDialog* {
        return FormWorkspace::open(editor_, announcer_, over);
    };
    return sheets;
}

SheetContents::SheetContents(DocumentModel& editor, RecoveryDraft& draft,
                             DiagnosticsSources sources, Announcer& announcer)
    : editor_(editor), draft_(draft), sources_(std::move(sources)), announcer_(announcer) {}

void SheetContents::setLibrary(ProjectStore& store, Executor& executor) {
    store_ = &store;
    executor_ = &executor;
    rules_ = std::make_shared<StoreRuleLibrary>(store);
}

// The batch sheet runs the application's batch over this model's services.
QWidget* SheetContents::batchSheet(std::function<void()> close) const {
    return new BatchWorkspace(editor_, editor_.panels(), rules_, FileSystem::real(), *executor_,
                              BatchWorkspaceState::runner(editor_.batch()), announcer_,
                              std::move(close));
}

QWidget* SheetContents::build(const SheetEntry& entry, std::function<void()> close) const {
    const std::string_view identifier = entry.identifier;
    if (identifier == "sheet.structure-preview")
        return new StructurePreviewSheet(editor_, std::move(close));
    if (identifier == "sheet.structure") {
        // The pool, not the sheet, waits for a plan being prepared: closing the sheet drops it.
        static SharedPoolExecutor preparation;
        return new StructureWorkspace(std::make_unique<DocumentStructureHost>(editor_, preparation),
                                      announcer_, std::move(close));
    }
    if (identifier == "sheet.diagnostics")
        return new DiagnosticsSheet(editor_, editor_.panels(), sources_, announcer_,
                                    std::move(close));
    if (identifier == "sheet.advisories")
        return new AdvisoryWorkspace(editor_, announcer_, std::move(close));
    if (identifier == "sheet.review")
        return new ReviewWorkspace(std::make_shared<DocumentReviewHost>(editor_), announcer_,
                                   std::move(close));
    if (identifier == "sheet.statement")
        return new StatementWorkspace(std::make_shared<DocumentReviewHost>(editor_), announcer_,
                                      std::move(close));
    if (identifier == "sheet.page-tools")
        return new PageToolsWorkspace(std::make_unique<DocumentPageToolsHost>(editor_), announcer_,
                                      std::move(close));
    if (identifier == "sheet.ocr-review")
        return new OCRWorkspace(editor_, announcer_, std::move(close));
    if (identifier == "sheet.colors")
        return ColorWorkspace::make(editor_, announcer_, std::move(close));
    if (identifier == "sheet.navigation")
        return NavigationWorkspace::make(editor_, announcer_, std::move(close));
    if (identifier == "sheet.history")
        return new ProjectHistory(editor_, announcer_, std::move(close));
    if (identifier == "sheet.projects" && store_ && executor_)
        return new ProjectLibrary(editor_, *store_, *executor_, announcer_, std::move(close));
    if (identifier == "sheet.backup" && executor_)
        return new ProjectBackup(editor_, editor_.panels(), *executor_, announcer_,
                                 std::move(close));
    // The inventory reads the user's folder through the real file system; the scan and the
    // CSV export run on the executor.
    if (identifier == "sheet.inventory" && executor_)
        return new InventoryWorkspace(
            editor_, editor_.panels(),
            std::make_shared<const InventoryScanner>(editor_.engine(), FileSystem::real(),
                                                     FolderLister::real()),
            FileSystem::real(), *executor_, announcer_, std::move(close));
    if (identifier == "sheet.batch" && rules_ && executor_)
        return batchSheet(std::move(close));
    if (identifier == "sheet.semantics")
        return SemanticWorkspace::make(editor_, announcer_, std::move(close));
    if (identifier == "sheet.tools")
        return new DocumentTools(std::make_unique<DocumentToolsHost>(editor_), toolsSheets(),
                                 announcer_, std::move(close));
    if (identifier == "sheet.walkthrough-intro")
        return new WalkthroughIntro(editor_, std::move(close));
    // The recovery offer closes when the model's offer is cleared, which each of its choices does.
    if (identifier == "sheet.recovery-offer" && editor_.recoveryOffer())
        return new RecoveryOfferSheet(editor_, draft_, *editor_.recoveryOffer());
    if (identifier == "sheet.agent-controls" && agents_)
        return new AgentControls(*agents_, editor_, announcer_, std::move(close));
    // The comparison reads a copy of the project as it is when the sheet opens.
    if (identifier == "sheet.comparison" && editor_.project())
        return new ComparisonWorkspace(*editor_.project(), std::move(close));
    return placeholderSheet(entry, std::move(close));
}

} // namespace pelorin
