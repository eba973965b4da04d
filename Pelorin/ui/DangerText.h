#pragma once

#include "Pelorin/ui/Brand.h"

#include <QPalette>
#include <QWidget>

namespace pelorin {

// Shows `widget`'s text in the danger colour of the appearance `appearance` belongs to (light or
// dark), keeping 4.5:1 contrast in both. Called again when the appearance changes.
inline void tintDanger(QWidget& widget, const QPalette& appearance) {
    QPalette danger = widget.palette();
    danger.setColor(QPalette::WindowText, Brand::danger.in(Brand::isDark(appearance)));
    widget.setPalette(danger);
}

} // namespace pelorin
