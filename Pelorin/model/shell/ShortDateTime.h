#pragma once

#include "core/base/Date.h"

#include <QLocale>

#include <string>

namespace pelorin {

// A moment as the locale writes it briefly: its numeric date, then hours and minutes, in the
// computer's time zone.
std::string shortDateTime(Date date, const QLocale& locale = QLocale());

} // namespace pelorin
