#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace pelorin {

// A button as assistive technology meets it, for buttons whose role or state Qt's own interface
// tells wrongly: named by its accessible name, else by its text without the mark of its access
// key; pressing it clicks it. A kind of button gives its role and adds its own states.
class ButtonAccessible : public QAccessibleWidget {
public:
    ButtonAccessible(QAbstractButton* button, QAccessible::Role role);

    QAbstractButton* button() const;

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
};

} // namespace pelorin
