#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

class QPushButton;

namespace pelorin {

// A text that screen readers announce as a heading.
class HeadingLabel final : public QLabel {
    Q_OBJECT

public:
    explicit HeadingLabel(const QString& text, QWidget* parent = nullptr);
};

// The title bar of every workspace sheet: symbol, title (a heading), subtitle and Done, which
// Escape also presses.
class SheetHeader final : public QWidget {
    Q_OBJECT

public:
    SheetHeader(const QString& title, const QString& subtitle, const QString& symbol,
                std::function<void()> close, QWidget* parent = nullptr);

    HeadingLabel* title() const { return title_; }
    QPushButton* done() const { return done_; }

private:
    HeadingLabel* title_;
    QPushButton* done_;
};

} // namespace pelorin
