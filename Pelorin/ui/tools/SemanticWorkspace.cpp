#include "Pelorin/ui/tools/SemanticWorkspace.h"

#include "Pelorin/model/tools/DocumentSemanticHost.h"
#include "Pelorin/ui/tools/SemanticFontsMode.h"
#include "Pelorin/ui/tools/SemanticRolesMode.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"

#include <QLocale>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using SemanticMode = SemanticDraft::Mode;

constexpr SemanticMode semanticModes[] = {SemanticMode::fonts, SemanticMode::roles};

std::size_t semanticModeIndex(SemanticMode mode) {
    return mode == SemanticMode::fonts ? 0 : 1;
}

} // namespace

SemanticWorkspace::SemanticWorkspace(std::unique_ptr<SemanticHost> host, Announcer& announcer,
                                     std::function<void()> close, QWidget* parent)
    // Closing the sheet's window is Cancel: the drafts are dropped.
    : ModeSheet(
          QStringLiteral("semantics-workspace"), announcer, std::move(close), [this] { leave(); },
          parent),
      host_(std::move(host)),
      draft_(std::make_unique<SemanticDraft>(*host_, QLocale().name().toStdString())),
      canvas_(std::make_unique<PDFCanvasState>()) {
    QVBoxLayout& column = this->column();
    column.addWidget(makeHeader(
        tr("Fonts & tag roles"), tr("Save draft"), QStringLiteral("semantics"), [this] { leave(); },
        [this] { save(); }));
    column.addWidget(makePicker(QStringLiteral("semantics.mode"), tr("Repair area"), 360,
                                {{tr("Fonts && Unicode"), QStringLiteral("semantics.mode.fonts")},
                                 {tr("Custom tag roles"), QStringLiteral("semantics.mode.roles")}},
                                [this](std::size_t index) {
                                    draft_->setMode(semanticModes[index]);
                                    refresh();
                                }),
                     0, Qt::AlignLeft);
    column.addWidget(makeErrorLine(QStringLiteral("semantics.error")));

    QStackedWidget& modes = addModes();
    fonts_ = new SemanticFontsMode(*draft_, *canvas_, &modes);
    roles_ = new SemanticRolesMode(*draft_, &modes);
    modes.addWidget(fonts_);
    modes.addWidget(roles_);

    host_->watch(*this, [this] { refresh(); });
    refresh();
}

SemanticWorkspace* SemanticWorkspace::make(DocumentModel& editor, Announcer& announcer,
                                           std::function<void()> close) {
    return new SemanticWorkspace(std::make_unique<DocumentSemanticHost>(editor), announcer,
                                 std::move(close));
}

SemanticWorkspace::~SemanticWorkspace() {
    deleteViews();
}

QAbstractButton* SemanticWorkspace::modeButton(SemanticMode mode) const {
    return ModeSheet::modeButton(semanticModeIndex(mode));
}

void SemanticWorkspace::refresh() {
    saveButton()->setEnabled(draft_->canEdit());
    showMode(semanticModeIndex(draft_->mode()));
    // Both modes follow the document: the embedding toggle of the fonts mode depends on editing.
    fonts_->refresh();
    roles_->refresh();
}

void SemanticWorkspace::save() {
    if (draft_->save()) {
        leave();
        return;
    }
    showError(draft_->error().value_or(std::string()));
}

} // namespace pelorin
