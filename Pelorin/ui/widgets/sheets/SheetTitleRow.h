#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace pelorin {

class HeadingLabel;

// The header row of a sheet that lays out its own content: its title (a heading), a flexible
// space and "Done", which Escape also presses.
class SheetTitleRow final : public QWidget {
    Q_OBJECT

public:
    SheetTitleRow(const QString& title, std::function<void()> done, QWidget* parent = nullptr);

    HeadingLabel* title() const { return title_; }
    QPushButton* done() const { return done_; }

private:
    HeadingLabel* title_;
    QPushButton* done_;
};

} // namespace pelorin
