#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include "Pelorin/ui/widgets/symbols/SymbolEngine.h"

#include <QApplication>
#include <QFile>

namespace pelorin {

QIcon symbol(const QString& name, QStyle::StandardPixmap fallback, std::optional<BrandColor> tint) {
    QString shipped = QStringLiteral(":/symbols/%1.svg").arg(name);
    if (QFile::exists(shipped))
        return QIcon(new SymbolEngine(std::move(shipped), tint));
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(fallback));
}

} // namespace pelorin
