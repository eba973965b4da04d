#include "Pelorin/model/shell/ShortDateTime.h"

#include <QDateTime>

#include <cmath>

namespace pelorin {

std::string shortDateTime(Date date, const QLocale& locale) {
    const auto milliseconds = static_cast<qint64>(std::llround(date.unixSeconds() * 1000.0));
    return locale.toString(QDateTime::fromMSecsSinceEpoch(milliseconds), QLocale::ShortFormat)
        .toStdString();
}

} // namespace pelorin
