#pragma once

#include <QIcon>
#include <QString>

namespace pelorin {

// The application's icon, for its windows.
namespace AppIcon {

// The icon theme's name for it, which the desktop entry names too.
inline constexpr const char* themeName = "io.pelorin.Pelorin";

// The icon theme's icon of that name where the theme has one (an installed package puts it
// into the hicolor theme), otherwise the PNG files of the hicolor folder `hicolorFolder`
// (<size>x<size>/apps/io.pelorin.Pelorin.png), as a program run from its staged tree needs.
QIcon load(const QString& hicolorFolder);

// The same, with the hicolor folder of this program's installation
// (<exe dir>/../share/icons/hicolor).
QIcon installed();

} // namespace AppIcon
} // namespace pelorin
