#pragma once

#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace pelorin {

// A symbol by its icon-theme name, or the style's own picture of the same idea where the desktop's
// theme has none (a bare desktop would otherwise show nothing).
inline QIcon symbol(const char* name, QStyle::StandardPixmap fallback, const QWidget& widget) {
    return QIcon::fromTheme(QString::fromLatin1(name), widget.style()->standardIcon(fallback));
}

} // namespace pelorin
