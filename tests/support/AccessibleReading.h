#pragma once

// For the widget test programs: what assistive technology reads of controls whose role and state
// Qt's own interfaces tell wrongly.

#include <QAbstractButton>
#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

namespace pelorin::test {

// A group named `name` whose children are radio buttons, one for each of the picker's segments,
// each named by its segment's text and checked exactly while that segment shows chosen.
inline void expectRadioGroup(QWidget& picker, const QString& name) {
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), name);
    int segments = 0;
    for (int index = 0; index < group->childCount(); ++index) {
        QAccessibleInterface* child = group->child(index);
        auto* segment = qobject_cast<QAbstractButton*>(child->object());
        if (!segment)
            continue;
        ++segments;
        SCOPED_TRACE(segment->text().toStdString());
        EXPECT_EQ(child->role(), QAccessible::RadioButton);
        EXPECT_EQ(child->text(QAccessible::Name), segment->accessibleName().isEmpty()
                                                      ? segment->text()
                                                      : segment->accessibleName());
        EXPECT_TRUE(child->state().checkable);
        EXPECT_EQ(child->state().checked, segment->isChecked());
    }
    EXPECT_GE(segments, 2);
}

// A button that shows and hides content, named `name`: it can expand and says whether it is
// expanded or collapsed, as it shows, and is not read as a check box.
inline void expectDisclosure(QAbstractButton& toggle, const QString& name) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), name);
    const QAccessible::State state = read->state();
    EXPECT_TRUE(state.expandable);
    EXPECT_EQ(state.expanded, toggle.isChecked());
    EXPECT_EQ(state.collapsed, !toggle.isChecked());
    EXPECT_FALSE(state.checkable);
}

} // namespace pelorin::test
