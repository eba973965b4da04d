#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace pelorin {

// Numbers of PDF points as a person reads and types them: in the given locale, with no more than
// two fraction digits shown and none trailing. Values are never held within a range here.
namespace CoordinateText {

QString format(double value, const QLocale& locale);
// The number `text` states in `locale` (group separators allowed); none for anything else.
std::optional<double> parse(const QString& text, const QLocale& locale);

} // namespace CoordinateText

} // namespace pelorin
