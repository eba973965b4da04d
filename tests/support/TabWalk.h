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

// What assistive technology says of a widget that takes the keyboard: a name, so that no stop is
// an empty pane ("filler"); a picker is named by its label, not by its choice.
inline void expectNamedStop(QWidget& stop) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&stop);
    ASSERT_NE(accessible, nullptr);
    const std::string which =
        stop.objectName().toStdString() + " " + stop.metaObject()->className();
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << "unnamed: " << which;
    if (qobject_cast<QComboBox*>(&stop)) {
        EXPECT_NE(accessible->text(QAccessible::Name), accessible->text(QAccessible::Value))
            << "a picker named by its choice: " << which;
    }
}

// Tab, pressed from the first control on, reaches every visible and enabled control under `root`
// (buttons, text fields, pickers, steppers and lists; not the parts of a picker or stepper), and
// assistive technology reads a name for each and for every other stop on the way.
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
    std::set<QWidget*> stops;
    for (int i = 0; i < 300 && QApplication::focusWidget(); ++i) {
        QWidget* at = QApplication::focusWidget();
        if (root.isAncestorOf(at))
            stops.insert(at);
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
        expectNamedStop(*control);
    }
    for (QWidget* stop : stops)
        expectNamedStop(*stop);
}

} // namespace pelorin::test
