#include "Pelorin/model/shell/CoordinateText.h"

#include <cmath>

namespace pelorin::CoordinateText {

QString format(double value, const QLocale& locale) {
    QString text = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    if (std::isfinite(value) && text.contains(point)) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

std::optional<double> parse(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace pelorin::CoordinateText
