#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;
class QVBoxLayout;

namespace pelorin {

// A collapsible group: a header with a disclosure arrow, an optional symbol, a title and a
// smaller secondary line under it, and content shown only while it is expanded. It starts
// collapsed. The arrow is the one control (Tab reaches it; Space toggles it) and carries the
// title and the line as its accessible name and description; a click anywhere on the header
// toggles too. Every text wraps over as many lines as it needs. Content that is costly to make
// (hundreds of lines in each of many groups) can be made the first time the group expands.
class DisclosureGroup final : public QWidget {
    Q_OBJECT

public:
    DisclosureGroup(const QString& title, const QString& subtitle,
                    const std::optional<QIcon>& symbol, QWidget* parent = nullptr);

    bool expanded() const;
    void setExpanded(bool expanded);
    // Where the caller puts the group's content, top to bottom.
    QVBoxLayout& content() const { return *contentLayout_; }
    QToolButton& toggle() const { return *toggle_; }
    // Makes the content into `content()` the first time the group expands (now, if it is
    // expanded); Tab then reaches its controls right after the arrow, in the order they were added.
    void setContentMaker(std::function<void(QVBoxLayout&)> make);

signals:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeContent();

    std::function<void(QVBoxLayout&)> make_;
    QWidget* header_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
};

} // namespace pelorin
