#include "Pelorin/ui/widgets/DisclosureAccessible.h"

#include "Pelorin/ui/widgets/AccessibleMark.h"
#include "Pelorin/ui/widgets/ButtonAccessible.h"

#include <QAbstractButton>
#include <QVariant>

namespace pelorin {

namespace {

constexpr const char* disclosureProperty = "pelorin.disclosure";

class DisclosureToggleAccessible final : public ButtonAccessible {
public:
    explicit DisclosureToggleAccessible(QAbstractButton* toggle)
        : ButtonAccessible(toggle, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State shown = ButtonAccessible::state();
        const bool open = button()->isChecked();
        shown.expandable = true;
        shown.expanded = open;
        shown.collapsed = !open;
        return shown;
    }
};

QAccessibleInterface* disclosureFactory(const QString&, QObject* object) {
    auto* toggle = qobject_cast<QAbstractButton*>(object);
    if (!toggle || !toggle->property(disclosureProperty).toBool())
        return nullptr;
    return new DisclosureToggleAccessible(toggle);
}

} // namespace

void readAsDisclosure(QAbstractButton& toggle) {
    markForAccessibleFactory(toggle, disclosureProperty, disclosureFactory);
}

} // namespace pelorin
