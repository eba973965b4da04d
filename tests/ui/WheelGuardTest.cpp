// A wheel turned over a picker without the focus leaves its value alone and goes on to what holds
// the picker; a picker with the focus, and a scroll bar, still follow it.

#include "Pelorin/ui/widgets/pickers/WheelGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// One notch of the wheel turned towards the person over the middle of `widget`; whether it was
// taken.
bool turnWheel(QWidget& widget) {
    const QPointF middle = QRectF(widget.rect()).center();
    QWheelEvent event(middle, widget.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

TEST(WheelGuard, APickerFollowsTheWheelOnlyWithTheFocus) {
    const WheelGuard guard;
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* combo = new QComboBox;
    combo->addItems({"Pass: evidence recorded", "Fail", "Not applicable"});
    auto* spin = new QSpinBox;
    spin->setValue(5);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(5);
    auto* bar = new QScrollBar(Qt::Vertical);
    bar->setRange(0, 100);
    for (QWidget* widget : std::initializer_list<QWidget*>{combo, spin, slider, bar})
        layout->addWidget(widget);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const struct {
        const char* name;
        QWidget* widget;
        std::function<int()> value;
    } pickers[] = {
        {"combo box", combo, [&] { return combo->currentIndex(); }},
        {"spin box", spin, [&] { return spin->value(); }},
        {"slider", slider, [&] { return slider->value(); }},
    };
    for (const auto& picker : pickers) {
        SCOPED_TRACE(picker.name);
        EXPECT_EQ(picker.widget->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus";
        bar->setFocus();
        const int before = picker.value();
        EXPECT_FALSE(turnWheel(*picker.widget)) << "handed on to what holds the picker";
        EXPECT_EQ(picker.value(), before);

        picker.widget->setFocus();
        turnWheel(*picker.widget);
        EXPECT_NE(picker.value(), before);
    }

    combo->setFocus();
    EXPECT_TRUE(turnWheel(*bar));
    EXPECT_GT(bar->value(), 0) << "a scroll bar scrolls without the focus";
}

} // namespace
} // namespace pelorin
