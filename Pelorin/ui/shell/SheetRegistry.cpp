#include "Pelorin/ui/shell/SheetRegistry.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/document/DocumentModel.h"

#include <QCoreApplication>

namespace pelorin {

namespace {

QString title(const char* text) {
    return QCoreApplication::translate("SheetRegistry", text);
}

// A sheet bound to a Boolean property of `owner`.
SheetEntry flag(const char* identifier, const char* name, std::optional<QSize> wanted,
                QObject& owner, const char* property) {
    return {identifier,
            title(name),
            wanted,
            &owner,
            property,
            [&owner, property] { return owner.property(property).toBool(); },
            [&owner, property] { owner.setProperty(property, false); }};
}

} // namespace

std::vector<SheetEntry> sheetRegistry(DocumentModel& editor, AgentController& agents) {
    const std::optional<QSize> own;
    return {
        flag("sheet.advisories", "Advisory checks", QSize(800, 660), editor, "showAdvisories"),
        flag("sheet.statement", "Accessibility statement", QSize(760, 700), editor,
             "showStatement"),
        flag("sheet.structure-preview", "Structure preview", QSize(720, 620), editor,
             "showStructurePreview"),
        flag("sheet.review", "Human review", QSize(920, 680), editor, "showReview"),
        flag("sheet.page-tools", "Page tools", QSize(720, 640), editor, "showPageTools"),
        flag("sheet.colors", "Document colors", QSize(1000, 650), editor, "showColors"),
        flag("sheet.ocr-review", "Review recognized text", QSize(1050, 700), editor, "showOCR"),
        flag("sheet.tools", "Document tools", QSize(800, 640), editor, "showTools"),
        flag("sheet.structure", "Structure editor", QSize(1120, 740), editor, "showStructure"),
        flag("sheet.semantics", "Fonts and tag roles", QSize(1060, 690), editor, "showSemantics"),
        flag("sheet.projects", "Project library", QSize(720, 520), editor, "showProjects"),
        flag("sheet.history", "Checkpoint history", QSize(650, 450), editor, "showHistory"),
        flag("sheet.navigation", "Document navigation", QSize(780, 650), editor, "showNavigation"),
        flag("sheet.backup", "Portable backup", QSize(580, 440), editor, "showBackup"),
        flag("sheet.batch", "Batch remediation", QSize(800, 760), editor, "showBatch"),
        flag("sheet.inventory", "Folder inventory", QSize(820, 640), editor, "showInventory"),
        flag("sheet.comparison", "Comparison", QSize(1120, 780), editor, "showComparison"),
        flag("sheet.agent-controls", "Agent controls", QSize(640, 650), agents, "showControls"),
        flag("sheet.diagnostics", "Diagnostics", QSize(680, 560), editor, "showDiagnostics"),
        flag("sheet.walkthrough-intro", "Walkthrough", own, editor, "showWalkthroughIntro"),
        {"sheet.recovery-offer", title("Typed edits from your last session"), own, &editor,
         "recoveryOffer", [&editor] { return editor.recoveryOffer().has_value(); },
         [&editor] { editor.setRecoveryOffer(std::nullopt); }},
    };
}

} // namespace pelorin
