#include "Pelorin/ui/widgets/sheets/ModeSheet.h"

#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/sheets/DiscardConfirmation.h"
#include "Pelorin/ui/widgets/sheets/SheetActionRow.h"
#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

ModeSheet::ModeSheet(const QString& name, Announcer& announcer, std::function<void()> close,
                     std::function<void()> windowClosed, QWidget* parent)
    : QWidget(parent), close_(std::move(close)), announcer_(announcer) {
    windowGuard_ = new SheetWindowGuard(*this, std::move(windowClosed));
    setObjectName(name);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(16);
}

QMessageBox* ModeSheet::discardConfirmation() const {
    return confirmation_;
}

void ModeSheet::deleteViews() {
    const QList<QObject*> children = this->children();
    for (QObject* child : children)
        if (child->isWidgetType())
            delete child;
}

QWidget* ModeSheet::makeHeader(const QString& title, const QString& saveText, const QString& name,
                               std::function<void()> cancel, std::function<void()> save) {
    const SheetActionRow header =
        makeSheetActionRow(*this, title, saveText, name, std::move(cancel), std::move(save));
    cancel_ = header.cancel;
    save_ = header.save;
    return header.row;
}

QWidget* ModeSheet::makePicker(const QString& name, const QString& accessibleName, int width,
                               const std::vector<PickerSegment>& segments,
                               std::function<void(std::size_t)> chosen) {
    return makeSegmentedPicker(*this, name, accessibleName, width, segments, modes_,
                               std::move(chosen));
}

AnnouncingLabel* ModeSheet::makeErrorLine(const QString& name) {
    error_ = AnnouncingLabel::sentence(announcer_, this, name);
    error_->setVisible(false);
    tintAsDanger(*error_);
    return error_;
}

void ModeSheet::tintAsDanger(QLabel& label) {
    tintDanger(label, palette());
    dangerLabels_.emplace_back(&label);
}

QStackedWidget& ModeSheet::addModes() {
    modeStack_ = new QStackedWidget(this);
    column_->addWidget(modeStack_, 1);
    return *modeStack_;
}

void ModeSheet::showMode(std::size_t shown) {
    // Also after a click on the shown mode, which unchecks its segment.
    for (std::size_t index = 0; index < modes_.size(); ++index)
        modes_[index]->setChecked(index == shown);
    modeStack_->setCurrentIndex(static_cast<int>(shown));
}

void ModeSheet::showError(const std::optional<std::string>& error) {
    error_->setMessage(error ? QString::fromStdString(*error) : QString());
    error_->setVisible(error.has_value());
}

void ModeSheet::askToDiscard(const QString& question, const QString& name,
                             std::function<void()> discard, std::function<void()> keepEditing) {
    if (!confirmation_)
        confirmation_ = openDiscardConfirmation(*this, question, name, std::move(discard),
                                                std::move(keepEditing));
}

void ModeSheet::leave() {
    windowGuard_->leave();
    close_();
}

void ModeSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    windowGuard_->watch();
}

void ModeSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    for (const QPointer<QLabel>& label : dangerLabels_)
        if (label)
            tintDanger(*label, palette());
}

} // namespace pelorin
