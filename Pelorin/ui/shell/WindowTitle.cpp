/*
 * Composes the main window's title from a file name and its saved state.
 */
#include "Pelorin/ui/shell/WindowTitle.h"

#include <QCoreApplication>

namespace pelorin {

// The state words go through Qt's translation; the name "Pelorin" and the dash between the parts
// are fixed text.
QString WindowTitle::text(const std::optional<std::string>& filename, bool saved) {
    if (!filename)
        return QStringLiteral("Pelorin");
    const QString state = saved
                              ? QCoreApplication::translate("WindowTitle", "Saved on this computer")
                              : QCoreApplication::translate("WindowTitle", "Saving…");
    return QString::fromStdString(*filename) + QStringLiteral(" — ") + state;
}

QString WindowTitle::opening(const std::string& filename) {
    return QString::fromStdString(filename);
}

} // namespace pelorin
