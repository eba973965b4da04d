#pragma once

#include <QIcon>
#include <QWidget>

#include <optional>

class QToolButton;
class QVBoxLayout;

namespace pelorin {

// A collapsible group: a header with a disclosure arrow, an optional symbol, a title and a
// smaller secondary line under it, and content shown only while it is expanded. It starts
// collapsed. The arrow is the one control (Tab reaches it; Space toggles it) and carries the
// title and the line as its accessible name and description; a click anywhere on the header
// toggles too. Every text wraps over as many lines as it needs.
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

signals:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* header_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
};

} // namespace pelorin
