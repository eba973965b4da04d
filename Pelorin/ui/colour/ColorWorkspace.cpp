/*
 * Ties one workspace model to a sheet with three interchangeable panels. User actions go to the
 * model, and the model's signals come back to redraw the shown panel, the error line or the
 * discard question. The picker, the stacked panels and the mode enum are joined by position, so
 * their orders must agree. The panels hold references to the model and the canvas state, which
 * therefore have to exist before the panels and outlive them.
 */
#include "Pelorin/ui/colour/ColorWorkspace.h"

#include "Pelorin/model/colour/DocumentColorHost.h"
#include "Pelorin/model/shell/SharedPoolExecutor.h"
#include "Pelorin/ui/colour/ColorsMode.h"
#include "Pelorin/ui/colour/ContrastPanel.h"
#include "Pelorin/ui/colour/GraphicsPanel.h"
#include "Pelorin/ui/colour/PageLayerContrast.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using Mode = ColorWorkspaceModel::Mode;

// Position is the link between picker, stack and enum: picker index 2 gives Mode::colors, and the
// third widget added to the stack must be its panel. Reordering one list means reordering all
// three.
constexpr Mode modeOrder[] = {Mode::contrast, Mode::graphics, Mode::colors};

// The reverse lookup of modeOrder, so Mode::graphics gives 1. A mode absent from the array would
// give 3, one past the last page, so a new mode must be added there too.
std::size_t modeIndex(Mode mode) {
    return static_cast<std::size_t>(std::find(std::begin(modeOrder), std::end(modeOrder), mode) -
                                    std::begin(modeOrder));
}

} // namespace

ColorWorkspace::ColorWorkspace(std::unique_ptr<ColorWorkspaceHost> host, Executor& executor,
                               ContrastMeasure measure, Announcer& announcer,
                               std::function<void()> close, QWidget* parent)
    // Closing the sheet's window is Cancel: it asks before unsaved changes are dropped.
    : ModeSheet(
          QStringLiteral("colors-workspace"), announcer, std::move(close),
          [this] { model_->cancel(); }, parent),
      host_(std::move(host)),
      model_(std::make_unique<ColorWorkspaceModel>(*host_, executor, std::move(measure))),
      canvas_(std::make_unique<PDFCanvasState>()) {
    // The title of the window that holds it, also when the document tools present it.
    setWindowTitle(tr("Document colors"));
    QVBoxLayout& column = this->column();
    column.addWidget(makeHeader(
        tr("Document colors"), tr("Save color draft"), QStringLiteral("colors"),
        [this] { model_->cancel(); }, [this] { model_->save(); }));

    QLabel* note = wrappingLabel(
        tr("Changing a color can affect everything drawn with it, sometimes on several pages. "
           "Validate and compare every affected page before you export."),
        this);
    note->setFont(TextStyle::callout(note->font()));
    TextStyle::secondary(*note);
    column.addWidget(note);
    column.addWidget(makeErrorLine(QStringLiteral("colors.error")));
    column.addWidget(makePicker(QStringLiteral("colors.mode"), tr("View"), 420,
                                {{tr("Text issues"), QStringLiteral("colors.mode.contrast")},
                                 {tr("Graphics to review"), QStringLiteral("colors.mode.graphics")},
                                 {tr("All colors"), QStringLiteral("colors.mode.colors")}},
                                [this](std::size_t index) {
                                    // The picker's index is turned into a mode before the model
                                    // sees it. The refresh is called directly, so showing the new
                                    // panel does not depend on setMode sending a signal.
                                    model_->setMode(modeOrder[index]);
                                    refresh();
                                }),
                     0, Qt::AlignLeft);

    QStackedWidget& modes = addModes();
    contrast_ = new ContrastPanel(*model_, *canvas_, &modes);
    graphics_ = new GraphicsPanel(*model_, *canvas_, &modes);
    colors_ = new ColorsMode(*model_, *canvas_, &modes);
    // The adding order sets the stack indices 0, 1 and 2 that showMode receives from modeIndex.
    modes.addWidget(contrast_);
    modes.addWidget(graphics_);
    modes.addWidget(colors_);

    connect(model_.get(), &ColorWorkspaceModel::changedState, this, &ColorWorkspace::refresh);
    connect(model_.get(), &ColorWorkspaceModel::errorChanged, this,
            [this] { showError(model_->error()); });
    connect(model_.get(), &ColorWorkspaceModel::confirmCancelChanged, this,
            &ColorWorkspace::refreshConfirmation);
    connect(model_.get(), &ColorWorkspaceModel::closeRequested, this, [this] { leave(); });
    // The connections report later changes only, so the starting mode, the save button and an
    // error already present are shown by hand. The panels must exist by now, because refresh calls
    // into one of them.
    refresh();
    showError(model_->error());
}

ColorWorkspace* ColorWorkspace::make(DocumentModel& editor, Announcer& announcer,
                                     std::function<void()> close) {
    // The pool, not the sheet, waits for a check: closing the sheet cancels it and lets it go.
    static SharedPoolExecutor checks;
    return new ColorWorkspace(std::make_unique<DocumentColorHost>(editor), checks,
                              PageLayerContrast::measure, announcer, std::move(close));
}

ColorWorkspace::~ColorWorkspace() {
    // Members are destroyed before the base class deletes its child widgets. The views refer to
    // the model and the canvas state, so they have to go first, while both are still alive.
    deleteViews();
}

QAbstractButton* ColorWorkspace::modeButton(Mode mode) const {
    return ModeSheet::modeButton(modeIndex(mode));
}

void ColorWorkspace::refresh() {
    saveButton()->setEnabled(model_->canEdit());
    showMode(modeIndex(model_->mode()));
    // Only the shown mode follows the state; a mode catches up when it is shown.
    switch (model_->mode()) {
    case Mode::contrast:
        contrast_->refresh();
        break;
    case Mode::graphics:
        graphics_->refresh();
        break;
    case Mode::colors:
        colors_->refresh();
        break;
    }
}

void ColorWorkspace::refreshConfirmation() {
    if (!model_->confirmCancel())
        return;
    // The two answers capture the model rather than the sheet, so they need nothing but the model
    // to be alive when one of them is chosen.
    ColorWorkspaceModel& workspace = *model_;
    askToDiscard(
        tr("Discard your color changes?"), QStringLiteral("colors.discard"),
        [&workspace] { workspace.discard(); }, [&workspace] { workspace.keepEditing(); });
}

} // namespace pelorin
