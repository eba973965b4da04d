#include "Pelorin/ui/widgets/rows/LazyRows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace pelorin {

namespace {

// The least height taken as a screen, so a small view still builds its neighbours.
constexpr int leastScreen = 400;
// The height taken for every row before any is measured: the first row built gives a better one.
constexpr int firstGuess = 200;

} // namespace

LazyRows::LazyRows(QScrollArea& scroll, Build build, Release release, QWidget* parent)
    : QWidget(parent), scroll_(&scroll), build_(std::move(build)), release_(std::move(release)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport_ = scroll.viewport();
    scroll.viewport()->installEventFilter(this);
    connect(scroll.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { arrange(); });
}

void LazyRows::setKeys(std::vector<std::string> keys) {
    keys_ = std::move(keys);
    const std::unordered_set<std::string> wanted(keys_.begin(), keys_.end());
    std::vector<std::string> gone;
    for (const auto& [key, widget] : built_)
        if (!wanted.contains(key))
            gone.push_back(key);
    for (const std::string& key : gone)
        release(key);
    // Heights of rows that went, built or not, would skew the guess for the rows not yet built.
    std::erase_if(heights_, [&](const auto& entry) { return !wanted.contains(entry.first); });
    order();
    arrange();
}

void LazyRows::setSpacing(int spacing) {
    spacing_ = spacing;
    arrange();
}

QWidget* LazyRows::row(const std::string& key) const {
    const auto found = built_.find(key);
    return found == built_.end() ? nullptr : found->second;
}

QSize LazyRows::sizeHint() const {
    return {widest_, total_};
}

QSize LazyRows::minimumSizeHint() const {
    return sizeHint();
}

bool LazyRows::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest: // a built row's content changed its height
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Move:
        arrange();
        break;
    default:
        break;
    }
    return handled;
}

bool LazyRows::eventFilter(QObject* watched, QEvent* event) {
    // Only the type and the address are read: the scroll area may be on its way out.
    if (event->type() == QEvent::Resize && watched == viewport_)
        arrange();
    return QWidget::eventFilter(watched, event);
}

int LazyRows::measure(QWidget& row) const {
    // As a layout would: the height for the column's width, within the row's own bounds.
    const int height = row.hasHeightForWidth() ? row.heightForWidth(width()) : -1;
    return std::clamp(height >= 0 ? height : row.sizeHint().height(), row.minimumHeight(),
                      row.maximumHeight());
}

std::vector<int> LazyRows::offsets() const {
    // A row not measured at this width is taken to be as high as the measured ones on average.
    int estimate = firstGuess;
    if (!heights_.empty()) {
        const long sum =
            std::accumulate(heights_.begin(), heights_.end(), 0L,
                            [](long total, const auto& entry) { return total + entry.second; });
        estimate = static_cast<int>(sum / static_cast<long>(heights_.size()));
    }
    std::vector<int> tops;
    tops.reserve(keys_.size() + 1);
    int at = 0;
    for (const std::string& key : keys_) {
        tops.push_back(at);
        const auto measured = heights_.find(key);
        at += (measured == heights_.end() ? estimate : measured->second) + spacing_;
    }
    tops.push_back(std::max(at - (keys_.empty() ? 0 : spacing_), 0));
    return tops;
}

void LazyRows::arrange() {
    if (arranging_ || !scroll_)
        return;
    int shift = 0;
    {
        const QScopedValueRollback busy(arranging_, true);
        shift = place();
        if (shift != 0)
            fitScrollRange();
    }
    // Scrolling by the shift keeps the row at the top of the view where it was on screen; it
    // arranges the rows again for the view it brings.
    if (shift != 0)
        scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + shift);
}

int LazyRows::place() {
    const QWidget* viewport = scroll_->viewport();
    // Until the column is inside the scroll area there is no view to build rows for.
    const bool inView = viewport->isAncestorOf(this);
    const int viewTop = inView ? mapFrom(viewport, QPoint(0, 0)).y() : 0;
    const int viewBottom = viewTop + viewport->height();
    // The row at the top of the view, and where it starts before the rows are measured.
    std::vector<int> tops = offsets();
    const auto bottom = [&tops, this](std::size_t index) {
        return tops[index + 1] - (index + 1 < keys_.size() ? spacing_ : 0);
    };
    std::size_t anchor = 0;
    while (anchor < keys_.size() && bottom(anchor) < viewTop)
        ++anchor;
    const int anchorTop = tops[anchor];

    if (width() != measuredWidth_) {
        heights_.clear();
        measuredWidth_ = width();
    }
    // Rows measure only once shown: the children of a hidden row take no room yet.
    const bool shown = inView && isVisible();
    if (shown)
        for (const auto& [key, widget] : built_)
            heights_[key] = measure(*widget);
    tops = offsets();
    if (shown) {
        const int screen = std::max(viewport->height(), leastScreen);
        // The row a person is typing in or on stays, wherever it has scrolled to.
        const QWidget* focus = window()->focusWidget();
        std::vector<std::string> far;
        for (std::size_t index = 0; index < keys_.size(); ++index) {
            const auto found = built_.find(keys_[index]);
            if (found != built_.end() &&
                (bottom(index) < viewTop - 2 * screen || tops[index] > viewBottom + 2 * screen) &&
                !(focus && found->second->isAncestorOf(focus)))
                far.push_back(found->first);
        }
        for (const std::string& key : far)
            release(key);
        // Each row built takes its measured height, which moves the rows after it: the rows near
        // the view are found again after each.
        bool added = false;
        for (;;) {
            std::size_t index = 0;
            while (index < keys_.size() && tops[index] <= viewBottom + screen &&
                   (built_.contains(keys_[index]) || bottom(index) < viewTop - screen))
                ++index;
            if (index == keys_.size() || tops[index] > viewBottom + screen)
                break;
            QWidget* widget = build_(index);
            built_[keys_[index]] = widget;
            widget->setGeometry(0, tops[index], width(), bottom(index) - tops[index]);
            widget->show();
            heights_[keys_[index]] = measure(*widget);
            tops = offsets();
            added = true;
        }
        if (added)
            order();
    }
    int widest = 0;
    for (std::size_t index = 0; index < keys_.size(); ++index)
        if (const auto found = built_.find(keys_[index]); found != built_.end()) {
            const QRect slot(0, tops[index], width(), bottom(index) - tops[index]);
            if (found->second->geometry() != slot)
                found->second->setGeometry(slot);
            widest = std::max(widest, found->second->minimumSizeHint().width());
        }
    if (tops.back() != total_ || widest != widest_) {
        total_ = tops.back();
        widest_ = widest;
        updateGeometry();
    }
    return anchor < keys_.size() && viewTop > 0 ? tops[anchor] - anchorTop : 0;
}

void LazyRows::fitScrollRange() {
    // The column's new height reaches the scroll area now rather than after the event loop
    // turns, so that its scroll bar can take the shift at once: each layout between the column
    // and the scroll area's content is laid out, innermost first, and the scroll area follows.
    for (QWidget* holder = parentWidget(); holder && holder != scroll_->viewport();
         holder = holder->parentWidget())
        if (QLayout* layout = holder->layout())
            layout->activate();
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(scroll_, &request);
}

void LazyRows::release(const std::string& key) {
    const auto found = built_.find(key);
    if (found == built_.end())
        return;
    QWidget* widget = found->second;
    built_.erase(found);
    release_(key);
    // The row may be the one whose key press scrolled the view (Tab from a focused row far
    // away): it leaves the column now and is deleted once that event has been handled.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void LazyRows::order() {
    // A row built after the rows below it would otherwise come after them, for Tab and for a
    // screen reader reading the children in order.
    QWidget* previous = nullptr;
    for (const std::string& key : keys_) {
        const auto found = built_.find(key);
        if (found == built_.end())
            continue;
        found->second->raise();
        for (QWidget* stop : found->second->findChildren<QWidget*>()) {
            if (!(stop->focusPolicy() & Qt::TabFocus) || stop->focusProxy())
                continue;
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

} // namespace pelorin
