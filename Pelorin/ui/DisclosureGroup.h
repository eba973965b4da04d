#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace pelorin {

// A titled group whose content shows only while it is expanded: a button with a disclosure
// arrow that the keyboard reaches and toggles (Space), and the content below it. Collapsed at
// first.
class DisclosureGroup final : public QWidget {
    Q_OBJECT

public:
    explicit DisclosureGroup(const QString& title, QWidget* parent = nullptr);

    // Adds a widget to the content, below the ones added before.
    void addWidget(QWidget* widget);
    bool expanded() const;
    void setExpanded(bool expanded);
    QToolButton* toggle() const { return toggle_; }

private:
    void showExpanded(bool expanded);

    QToolButton* toggle_;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
};

} // namespace pelorin
