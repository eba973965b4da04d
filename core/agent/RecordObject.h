#pragma once

#include "core/json/Json.h"

namespace pelorin {

// A record in the JSON object form the agent bridge places inside its replies: written as an
// evidence report writes it (dates as ISO 8601 text) and held with its keys sorted.
template <class T> json::Value recordObject(const T& record) {
    const json::ReportDates dates;
    return json::Value(json::write(record));
}

} // namespace pelorin
