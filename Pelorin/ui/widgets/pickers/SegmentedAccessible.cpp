#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"

#include "Pelorin/ui/widgets/AccessibleMark.h"
#include "Pelorin/ui/widgets/ButtonAccessible.h"

#include <QAbstractButton>
#include <QVariant>

namespace pelorin {

namespace {

constexpr const char* segmentedProperty = "pelorin.segmented";

bool segmented(const QWidget* widget) {
    return widget && widget->property(segmentedProperty).toBool();
}

// One segment: a radio button, checked while it shows chosen.
class SegmentAccessible final : public ButtonAccessible {
public:
    explicit SegmentAccessible(QAbstractButton* segment)
        : ButtonAccessible(segment, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State shown = ButtonAccessible::state();
        shown.checkable = true;
        shown.checked = button()->isChecked();
        return shown;
    }
};

QAccessibleInterface* segmentedFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (segmented(widget))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (auto* segment = qobject_cast<QAbstractButton*>(widget);
        segment && segmented(segment->parentWidget()))
        return new SegmentAccessible(segment);
    return nullptr;
}

} // namespace

void readAsSegmentedPicker(QWidget& picker) {
    markForAccessibleFactory(picker, segmentedProperty, segmentedFactory);
    for (auto* segment : picker.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        forgetAccessibleInterface(*segment);
}

} // namespace pelorin
