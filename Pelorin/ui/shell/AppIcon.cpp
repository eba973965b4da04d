#include "Pelorin/ui/shell/AppIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pelorin::AppIcon {

QIcon load(const QString& hicolorFolder) {
    const QString file = QStringLiteral("apps/%1.png").arg(QLatin1String(themeName));
    QIcon files;
    const QDir hicolor(hicolorFolder);
    for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = hicolor.filePath(size + QLatin1Char('/') + file);
        if (QFileInfo::exists(path))
            files.addFile(path);
    }
    return QIcon::fromTheme(QLatin1String(themeName), files);
}

QIcon installed() {
    return load(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor"));
}

} // namespace pelorin::AppIcon
