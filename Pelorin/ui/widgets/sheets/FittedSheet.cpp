#include "Pelorin/ui/widgets/sheets/FittedSheet.h"

#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/sheets/SheetFit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QScreen* screenOf(const QWidget* host) {
    if (host && host->screen())
        return host->screen();
    return QGuiApplication::primaryScreen();
}

// Whether `host` already carries a visible sheet other than `sheet`.
bool carriesSheet(const QWidget& host, const QDialog& sheet) {
    for (const QDialog* other : host.findChildren<QDialog*>()) {
        if (other != &sheet && other->isVisible())
            return true;
    }
    return false;
}

} // namespace

QWidget* FittedSheet::hostOf(const QWidget& sheet) {
    QWidget* window = sheet.parentWidget() ? sheet.parentWidget()->window() : nullptr;
    while (window && qobject_cast<QDialog*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

FittedSheet::FittedSheet(QDialog& sheet, QWidget* content, QSize wanted)
    : QObject(&sheet), sheet_(sheet), content_(content), scroll_(new QScrollArea(&sheet_)),
      wanted_(wanted), host_(hostOf(sheet)) {
    if (host_) {
        opened_ = host_->geometry();
        nested_ = carriesSheet(*host_, sheet_);
        host_->installEventFilter(this);
    }
    scroll_->setFrameShape(QFrame::NoFrame);
    holdsControls(*scroll_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(content);
    auto* layout = new QVBoxLayout(&sheet_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    fit();
    // The desktop's Close keys (Ctrl+W) close a sheet as its window's close button does, so a
    // sheet that asks before dropping changes asks then too.
    auto* closing = new QShortcut(QKeySequence::Close, &sheet_);
    connect(closing, &QShortcut::activated, &sheet_, &QWidget::close);
    sheet_.installEventFilter(this);
    connect(&sheet_, &QDialog::finished, this, &FittedSheet::restore);
}

void FittedSheet::fit() {
    content_->setFixedSize(wanted_);
    const QScreen* screen = screenOf(host_);
    const QSize size = screen ? SheetFit::capped(wanted_, screen->availableGeometry()) : wanted_;
    scroll_->setFixedSize(size);
    sheet_.setFixedSize(size);
}

void FittedSheet::setWanted(QSize wanted) {
    if (wanted == wanted_)
        return;
    wanted_ = wanted;
    fit();
    if (sheet_.isVisible())
        grow();
}

std::optional<QRect> FittedSheet::restoreFrame() const {
    return restore_;
}

bool FittedSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &sheet_ && event->type() == QEvent::Show)
        grow();
    else if (watched == host_ && event->type() == QEvent::Resize && !growing_ &&
             QGuiApplication::mouseButtons() != Qt::NoButton)
        resized_ = true;
    return false;
}

void FittedSheet::grow() {
    if (!host_ || !host_->screen())
        return;
    const QRect frame = host_->geometry();
    const QRect grown = SheetFit::grown(frame, wanted_, host_->screen()->availableGeometry());
    if (grown != frame) {
        growing_ = true;
        host_->setGeometry(grown);
        growing_ = false;
    }
    if (nested_ || restore_ || !opened_ || *opened_ == host_->geometry())
        return;
    restore_ = opened_;
}

void FittedSheet::restore() {
    if (host_)
        host_->removeEventFilter(this);
    if (host_ && restore_ && !resized_)
        host_->setGeometry(*restore_);
}

} // namespace pelorin
