#pragma once

// For the widget test programs: checks that a sheet or panel laid out at its size shows every
// control it holds.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace pelorin::test {

namespace layout {

inline bool isControl(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget);
}

// The parts a picker, a stepper or a scroll area makes for itself.
inline bool isPartOfAControl(const QWidget& widget) {
    const QWidget* holder = widget.parentWidget();
    return qobject_cast<const QComboBox*>(holder) ||
           qobject_cast<const QAbstractSpinBox*>(holder) ||
           (holder && qobject_cast<const QAbstractScrollArea*>(holder->parentWidget()) &&
            holder != qobject_cast<const QAbstractScrollArea*>(holder->parentWidget())->viewport());
}

inline std::string nameOf(const QWidget& widget) {
    std::string name = widget.metaObject()->className();
    if (!widget.objectName().isEmpty())
        name += " " + widget.objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        name += " \"" + button->text().toStdString() + "\"";
    return name;
}

} // namespace layout

// Every visible control under `root` (buttons, text fields, pickers, steppers and lists) has a
// size and lies wholly inside each widget that holds it, up to `root`: none is squeezed to
// nothing or cut off at an edge. Inside a scroll area a control may lie beyond the viewport in
// the directions the area scrolls, never in a direction it does not.
inline void expectControlsInside(QWidget& root) {
    for (QWidget* control : root.findChildren<QWidget*>()) {
        if (!layout::isControl(*control) || layout::isPartOfAControl(*control) ||
            !control->isVisibleTo(&root))
            continue;
        const std::string name = layout::nameOf(*control);
        EXPECT_FALSE(control->size().isEmpty()) << "squeezed to nothing: " << name;
        QRect place(QPoint(), control->size());
        for (QWidget* at = control; at != &root && at->parentWidget(); at = at->parentWidget()) {
            QWidget* holder = at->parentWidget();
            place.translate(at->pos());
            const QRect room(QPoint(), holder->size());
            const auto* area = qobject_cast<const QAbstractScrollArea*>(holder->parentWidget());
            if (area && holder == area->viewport()) {
                // What the area scrolls to may lie outside its viewport; what it cannot must not.
                if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
                    EXPECT_TRUE(place.left() >= room.left() && place.right() <= room.right())
                        << "cut off at a side of a scroll area that does not scroll sideways: "
                        << name;
                }
                if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
                    EXPECT_TRUE(place.top() >= room.top() && place.bottom() <= room.bottom())
                        << "cut off at the foot of a scroll area that does not scroll: " << name;
                }
                // Beyond the area, what must be seen is the viewport the control shows in.
                place = room;
                continue;
            }
            EXPECT_TRUE(room.contains(place))
                << "cut off by " << layout::nameOf(*holder) << ": " << name << " at (" << place.x()
                << ", " << place.y() << ") " << place.width() << "x" << place.height() << " in "
                << room.width() << "x" << room.height();
        }
    }
}

} // namespace pelorin::test
