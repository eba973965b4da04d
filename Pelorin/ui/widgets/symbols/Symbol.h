#pragma once

#include "Pelorin/ui/widgets/Brand.h"

#include <QIcon>
#include <QString>
#include <QStyle>

#include <optional>

namespace pelorin {

// A symbol by its icon-theme name. The symbols Pelorin ships are drawn in the colour of text (or
// in `tint`) of the appearance they are shown in; any other name comes from the desktop's icon
// theme, or is the style's own picture of the same idea where the theme has none, so a symbol is
// never blank.
QIcon symbol(const QString& name, QStyle::StandardPixmap fallback,
             std::optional<BrandColor> tint = std::nullopt);

} // namespace pelorin
