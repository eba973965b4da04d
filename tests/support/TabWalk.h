#pragma once

// For the widget test programs: checks a panel or sheet the way a keyboard user meets it.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace pelorin::test {

// Tab, pressed from the first control on, reaches every visible and enabled control under `root`
// (buttons, text fields, pickers, steppers and lists; not the parts of a picker or stepper), and
// assistive technology reads a name for each.
inline void expectTabReachesNamedControls(QWidget& root) {
    std::vector<QWidget*> controls;
    for (QWidget* child : root.findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child) ||
            qobject_cast<QPlainTextEdit*>(child) || qobject_cast<QComboBox*>(child) ||
            qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QAbstractItemView*>(child);
        if (control && child->isVisibleTo(&root) && child->isEnabled() &&
            !qobject_cast<QAbstractSpinBox*>(child->parentWidget()) &&
            !qobject_cast<QComboBox*>(child->parentWidget()))
            controls.push_back(child);
    }
    ASSERT_FALSE(controls.empty());
    controls.front()->setFocus(Qt::TabFocusReason);
    std::set<QWidget*> reached;
    for (int i = 0; i < 300 && QApplication::focusWidget(); ++i) {
        QWidget* at = QApplication::focusWidget();
        while (at && std::find(controls.begin(), controls.end(), at) == controls.end())
            at = at->parentWidget();
        if (at)
            reached.insert(at);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* control : controls) {
        EXPECT_TRUE(reached.count(control))
            << "not reached by Tab: " << control->objectName().toStdString() << " "
            << control->metaObject()->className();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << "unnamed: " << control->objectName().toStdString() << " "
            << control->metaObject()->className();
    }
}

} // namespace pelorin::test
