/*
 * Edits fonts and tag roles through one draft built over a host, with the draft's mode deciding
 * which page is shown. A picker click changes that mode and refresh() brings the picker, the pages
 * and the save button in line with it; a change reported by the host takes the same path. Saving
 * closes the sheet on success and otherwise shows the draft's error, while Cancel and closing the
 * window go straight to leave(). The mode pages hold references to the draft, so they are
 * destroyed before it.
 */
#include "Pelorin/ui/SemanticWorkspace.h"

#include "Pelorin/model/DocumentSemanticHost.h"
#include "Pelorin/ui/Announcer.h"
#include "Pelorin/ui/DangerText.h"
#include "Pelorin/ui/PDFCanvasState.h"
#include "Pelorin/ui/SegmentedPicker.h"
#include "Pelorin/ui/SemanticFontsMode.h"
#include "Pelorin/ui/SemanticRolesMode.h"
#include "Pelorin/ui/SheetActionRow.h"
#include "Pelorin/ui/SheetWindowGuard.h"

#include <QEvent>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using Mode = SemanticDraft::Mode;

// The order here, in semanticModeIndex(), in the picker's segments and in the stacked pages must
// agree, since one index serves all four. Roles, for example, is 1 in each.
constexpr Mode semanticModes[] = {Mode::fonts, Mode::roles};

int semanticModeIndex(Mode mode) {
    return mode == Mode::fonts ? 0 : 1;
}

} // namespace

// The draft is built from *host_, not from the parameter, which has been moved from by then. This
// relies on host_ being declared before draft_ in the class.
SemanticWorkspace::SemanticWorkspace(std::unique_ptr<SemanticHost> host, Announcer& announcer,
                                     std::function<void()> close, QWidget* parent)
    : QWidget(parent), host_(std::move(host)),
      draft_(std::make_unique<SemanticDraft>(*host_, QLocale().name().toStdString())),
      canvas_(std::make_unique<PDFCanvasState>()), close_(std::move(close)), announcer_(announcer) {
    // Closing the sheet's window is Cancel: the drafts are dropped.
    windowGuard_ = new SheetWindowGuard(*this, [this] { leave(); });
    setObjectName(QStringLiteral("semantics-workspace"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(makeHeader());
    column->addWidget(makePicker(), 0, Qt::AlignLeft);

    error_ = AnnouncingLabel::sentence(announcer_, this, QStringLiteral("semantics.error"));
    error_->setVisible(false);
    tintDanger(*error_, palette());
    column->addWidget(error_);

    content_ = new QStackedWidget(this);
    fonts_ = new SemanticFontsMode(*draft_, *canvas_, content_);
    roles_ = new SemanticRolesMode(*draft_, content_);
    content_->addWidget(fonts_);
    content_->addWidget(roles_);
    column->addWidget(content_, 1);

    // Watching starts once all the widgets exist, because refresh() uses the save button, the
    // stack and both modes without checking for null.
    host_->watch(*this, [this] { refresh(); });
    refresh();
}

// The sheet is made without a parent, so the caller has to place it in a window or delete it.
SemanticWorkspace* SemanticWorkspace::make(DocumentModel& editor, Announcer& announcer,
                                           std::function<void()> close) {
    return new SemanticWorkspace(std::make_unique<DocumentSemanticHost>(editor), announcer,
                                 std::move(close));
}

SemanticWorkspace::~SemanticWorkspace() {
    // The views read the draft while they go; they go first.
    const QList<QObject*> children = this->children();
    // Members such as draft_ are destroyed before the QWidget base would delete its children,
    // hence the deletion by hand. The loop runs over a copy, since each deletion changes the real
    // list of children. Children that are not widgets, such as the layout, are left to the base.
    for (QObject* child : children)
        if (child->isWidgetType())
            delete child;
}

QWidget* SemanticWorkspace::makeHeader() {
    const SheetActionRow header = makeSheetActionRow(
        *this, tr("Fonts & tag roles"), tr("Save draft"), QStringLiteral("semantics"),
        [this] { leave(); }, [this] { save(); });
    cancel_ = header.cancel;
    save_ = header.save;
    return header.row;
}

// Fills modes_, which refresh() and modeButton() index. The doubled ampersand in the first label
// shows as a single one; alone it would mark a shortcut letter.
QWidget* SemanticWorkspace::makePicker() {
    QWidget* picker =
        makeSegmentedPicker(*this, QStringLiteral("semantics.mode"), tr("Repair area"), 360,
                            {{tr("Fonts && Unicode"), QStringLiteral("semantics.mode.fonts")},
                             {tr("Custom tag roles"), QStringLiteral("semantics.mode.roles")}},
                            modes_, [this](std::size_t index) {
                                draft_->setMode(semanticModes[index]);
                                refresh(); // a click on the shown mode unchecks it
                            });
    return picker;
}

QAbstractButton* SemanticWorkspace::modeButton(Mode mode) const {
    return modes_[static_cast<std::size_t>(semanticModeIndex(mode))];
}

void SemanticWorkspace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    windowGuard_->watch();
}

void SemanticWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change can arrive while the constructor is still running, before the error line
    // exists. The tint is derived from the palette and so has to be applied again.
    if (event->type() == QEvent::PaletteChange && error_)
        tintDanger(*error_, palette());
}

void SemanticWorkspace::refresh() {
    save_->setEnabled(draft_->canEdit());
    const int shown = semanticModeIndex(draft_->mode());
    for (std::size_t index = 0; index < modes_.size(); ++index)
        modes_[index]->setChecked(static_cast<int>(index) == shown);
    content_->setCurrentIndex(shown);
    // Both modes follow the document: the embedding toggle of the fonts mode depends on editing.
    fonts_->refresh();
    roles_->refresh();
}

// A refused save leaves the sheet open with the draft intact, so the user can correct it and try
// again.
void SemanticWorkspace::save() {
    if (draft_->save()) {
        leave();
        return;
    }
    const QString sentence = QString::fromStdString(draft_->error().value_or(std::string()));
    error_->setMessage(sentence);
    error_->setVisible(true);
}

// The guard is told first, before the owner closes the sheet. Nothing here or in save() touches a
// member after close_() returns, and that order should be kept in case the owner deletes the
// sheet.
void SemanticWorkspace::leave() {
    windowGuard_->leave();
    close_();
}

} // namespace pelorin
