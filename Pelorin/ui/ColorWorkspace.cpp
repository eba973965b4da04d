#include "Pelorin/ui/ColorWorkspace.h"

#include "Pelorin/model/DocumentColorHost.h"
#include "Pelorin/model/SharedPoolExecutor.h"
#include "Pelorin/ui/Announcer.h"
#include "Pelorin/ui/Brand.h"
#include "Pelorin/ui/ColorDiscardConfirmation.h"
#include "Pelorin/ui/ColorsMode.h"
#include "Pelorin/ui/ContrastPanel.h"
#include "Pelorin/ui/DangerText.h"
#include "Pelorin/ui/GraphicsPanel.h"
#include "Pelorin/ui/PDFCanvasState.h"
#include "Pelorin/ui/PageLayerContrast.h"
#include "Pelorin/ui/SegmentedPicker.h"
#include "Pelorin/ui/SheetActionRow.h"
#include "Pelorin/ui/SheetWindowGuard.h"
#include "Pelorin/ui/TextStyle.h"
#include "Pelorin/ui/WrappingLabel.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using Mode = ColorWorkspaceModel::Mode;

constexpr Mode modeOrder[] = {Mode::contrast, Mode::graphics, Mode::colors};

int modeIndex(Mode mode) {
    return static_cast<int>(std::find(std::begin(modeOrder), std::end(modeOrder), mode) -
                            std::begin(modeOrder));
}

} // namespace

ColorWorkspace::ColorWorkspace(std::unique_ptr<ColorWorkspaceHost> host, Executor& executor,
                               ContrastMeasure measure, Announcer& announcer,
                               std::function<void()> close, QWidget* parent)
    : QWidget(parent), host_(std::move(host)),
      model_(std::make_unique<ColorWorkspaceModel>(*host_, executor, std::move(measure))),
      canvas_(std::make_unique<PDFCanvasState>()), close_(std::move(close)), announcer_(announcer) {
    // Closing the sheet's window is Cancel: it asks before unsaved changes are dropped.
    windowGuard_ = new SheetWindowGuard(*this, [this] { model_->cancel(); });
    setObjectName(QStringLiteral("colors-workspace"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(makeHeader());

    QLabel* note = wrappingLabel(
        tr("Changing a color can affect everything drawn with it, sometimes on several pages. "
           "Validate and compare every affected page before you export."),
        this);
    note->setFont(TextStyle::callout(note->font()));
    TextStyle::secondary(*note);
    column->addWidget(note);

    error_ = AnnouncingLabel::sentence(announcer_, this, QStringLiteral("colors.error"));
    tintError();
    column->addWidget(error_);
    column->addWidget(makePicker(), 0, Qt::AlignLeft);

    content_ = new QStackedWidget(this);
    contrast_ = new ContrastPanel(*model_, *canvas_, content_);
    graphics_ = new GraphicsPanel(*model_, *canvas_, content_);
    colors_ = new ColorsMode(*model_, *canvas_, content_);
    content_->addWidget(contrast_);
    content_->addWidget(graphics_);
    content_->addWidget(colors_);
    column->addWidget(content_, 1);

    connect(model_.get(), &ColorWorkspaceModel::changedState, this, &ColorWorkspace::refresh);
    connect(model_.get(), &ColorWorkspaceModel::errorChanged, this, &ColorWorkspace::refreshError);
    connect(model_.get(), &ColorWorkspaceModel::confirmCancelChanged, this,
            &ColorWorkspace::refreshConfirmation);
    connect(model_.get(), &ColorWorkspaceModel::closeRequested, this, &ColorWorkspace::leave);
    refresh();
    refreshError();
}

ColorWorkspace* ColorWorkspace::make(DocumentModel& editor, Announcer& announcer,
                                     std::function<void()> close) {
    // The pool, not the sheet, waits for a check: closing the sheet cancels it and lets it go.
    static SharedPoolExecutor checks;
    return new ColorWorkspace(std::make_unique<DocumentColorHost>(editor), checks,
                              PageLayerContrast::measure, announcer, std::move(close));
}

ColorWorkspace::~ColorWorkspace() {
    // The views read the workspace while they go; they go first.
    const QList<QObject*> children = this->children();
    for (QObject* child : children)
        if (child->isWidgetType())
            delete child;
}

QWidget* ColorWorkspace::makeHeader() {
    const SheetActionRow header = makeSheetActionRow(
        *this, tr("Document colors"), tr("Save color draft"), QStringLiteral("colors"),
        [this] { model_->cancel(); }, [this] { model_->save(); });
    cancel_ = header.cancel;
    save_ = header.save;
    return header.row;
}

QWidget* ColorWorkspace::makePicker() {
    return makeSegmentedPicker(*this, QStringLiteral("colors.mode"), tr("View"), 420,
                               {{tr("Text issues"), QStringLiteral("colors.mode.contrast")},
                                {tr("Graphics to review"), QStringLiteral("colors.mode.graphics")},
                                {tr("All colors"), QStringLiteral("colors.mode.colors")}},
                               modes_, [this](std::size_t index) {
                                   model_->setMode(modeOrder[index]);
                                   refresh(); // a click on the shown mode unchecks it
                               });
}

QAbstractButton* ColorWorkspace::modeButton(Mode mode) const {
    return modes_[static_cast<std::size_t>(modeIndex(mode))];
}

void ColorWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    windowGuard_->watch();
}

void ColorWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintError();
}

void ColorWorkspace::tintError() {
    if (!error_)
        return;
    tintDanger(*error_, palette());
}

void ColorWorkspace::refresh() {
    save_->setEnabled(model_->canEdit());
    for (std::size_t index = 0; index < modes_.size(); ++index)
        modes_[index]->setChecked(static_cast<int>(index) == modeIndex(model_->mode()));
    content_->setCurrentIndex(modeIndex(model_->mode()));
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

void ColorWorkspace::refreshError() {
    const std::optional<std::string>& error = model_->error();
    error_->setMessage(error ? QString::fromStdString(*error) : QString());
    error_->setVisible(error.has_value());
}

void ColorWorkspace::refreshConfirmation() {
    if (model_->confirmCancel() && !confirmation_) {
        ColorWorkspaceModel& workspace = *model_;
        confirmation_ = openColorDiscardConfirmation(
            *this, [&workspace] { workspace.discard(); },
            [&workspace] { workspace.keepEditing(); });
    }
}

void ColorWorkspace::leave() {
    windowGuard_->leave();
    close_();
}

} // namespace pelorin
