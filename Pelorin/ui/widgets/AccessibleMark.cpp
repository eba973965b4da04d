#include "Pelorin/ui/widgets/AccessibleMark.h"

#include <QVariant>
#include <QWidget>

#include <set>

namespace pelorin {

void markForAccessibleFactory(QWidget& widget, const char* property,
                              QAccessible::InterfaceFactory factory) {
    // Interfaces are made on the GUI thread only.
    static std::set<QAccessible::InterfaceFactory> installed;
    if (installed.insert(factory).second)
        QAccessible::installFactory(factory);
    widget.setProperty(property, true);
    forgetAccessibleInterface(widget);
}

void forgetAccessibleInterface(QWidget& widget) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace pelorin
