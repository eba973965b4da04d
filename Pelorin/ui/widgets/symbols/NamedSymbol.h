#pragma once

#include "Pelorin/ui/widgets/Brand.h"

#include <QIcon>

#include <optional>
#include <string_view>

namespace pelorin {

// The icon of one of the system's symbol names ("doc.text", "checkmark.circle", …), the names the
// presenters choose: the symbol Pelorin ships for it, or the desktop theme's icon of the same
// idea. A name without an entry is looked up in the theme as it stands.
QIcon namedSymbol(std::string_view name, std::optional<BrandColor> tint = std::nullopt);

} // namespace pelorin
