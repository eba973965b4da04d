#pragma once

#include <QAccessible>

class QWidget;

namespace pelorin {

// Marks `widget` with the Boolean `property` that `factory` looks for to give it an interface of
// its own, and installs `factory` the first time (after Qt's own, so that it is asked first).
// The interface made for the widget before (giving it a name makes one) is dropped, so that the
// next question about it is answered by the factory; a client may still hold the old one.
void markForAccessibleFactory(QWidget& widget, const char* property,
                              QAccessible::InterfaceFactory factory);

// Drops the interface made for `widget` so far, so that the next question about it is answered
// by the factories installed since.
void forgetAccessibleInterface(QWidget& widget);

} // namespace pelorin
