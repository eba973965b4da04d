#include "Pelorin/ui/widgets/pickers/PickerAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace pelorin {

namespace {

// A picker with its list of choices as its first child and, when the text can be typed, its
// text field as the second.
class PickerAccessible final : public QAccessibleWidget {
public:
    explicit PickerAccessible(QComboBox* picker)
        : QAccessibleWidget(picker, QAccessible::ComboBox) {}

    QComboBox* picker() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return choice();
        const QString text = QAccessibleWidget::text(kind);
        // Unlabelled, the choice is the only name there is.
        return kind == QAccessible::Name && text.isEmpty() ? choice() : text;
    }

    int childCount() const override { return picker()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(picker()->view());
        if (index == 1 && picker()->isEditable())
            return QAccessible::queryAccessibleInterface(picker()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == picker()->view())
            return 0;
        if (picker()->isEditable() && child->object() == picker()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (picker()->isEditable() && picker()->lineEdit()->rect().contains(x, y))
            return child(1);
        return nullptr;
    }
    // The text field of an editable picker has the keyboard while the picker holds the focus.
    QAccessibleInterface* focusChild() const override {
        return picker()->isEditable() ? child(1) : nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State shown = QAccessibleWidget::state();
        const bool open = picker()->view() && picker()->view()->isVisible();
        shown.expandable = true;
        shown.expanded = open;
        shown.collapsed = !open;
        shown.editable = picker()->isEditable();
        return shown;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            picker()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QString choice() const {
        return picker()->isEditable() ? picker()->lineEdit()->text() : picker()->currentText();
    }
};

QAccessibleInterface* pickerFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    return new PickerAccessible(static_cast<QComboBox*>(object));
}

} // namespace

void installPickerAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(pickerFactory);
        return true;
    }();
    (void)installed;
}

} // namespace pelorin
