#pragma once

#include "Pelorin/ui/widgets/Brand.h"

#include <QPalette>
#include <QWidget>

namespace pelorin {

// Shows `widget`'s text in `colour` as the appearance `appearance` belongs to (light or dark)
// has it; the brand's text colours keep 4.5:1 contrast in both. Called again when the appearance
// changes.
inline void tintText(QWidget& widget, const BrandColor& colour, const QPalette& appearance) {
    QPalette tinted = widget.palette();
    tinted.setColor(QPalette::WindowText, colour.in(Brand::isDark(appearance)));
    widget.setPalette(tinted);
}

// Shows `widget`'s text in the danger colour, as `tintText` does.
inline void tintDanger(QWidget& widget, const QPalette& appearance) {
    tintText(widget, Brand::danger, appearance);
}

} // namespace pelorin
