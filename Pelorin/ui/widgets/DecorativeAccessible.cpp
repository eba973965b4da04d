#include "Pelorin/ui/widgets/DecorativeAccessible.h"

#include <QAccessibleWidget>
#include <QVariant>

namespace pelorin {

namespace {

constexpr const char* decorativeProperty = "pelorin.decorative";

class DecorativeWidgetAccessible final : public QAccessibleWidget {
public:
    explicit DecorativeWidgetAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.invisible = true;
        return shown;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* decorativeWidgetFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(decorativeProperty).toBool())
        return nullptr;
    return new DecorativeWidgetAccessible(static_cast<QWidget*>(object));
}

} // namespace

void hideFromAssistiveTechnology(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(decorativeWidgetFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(decorativeProperty, true);
}

} // namespace pelorin
