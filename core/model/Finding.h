#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// One result of the engine's machine checks; also a source check kept with validation evidence.
struct Finding {
    std::string id;
    std::string title; // short name of the check
    // "pass", "fail" or "not-present" (the check does not apply). Any other status counts as an
    // open failure, like "fail".
    std::string status;
    std::string detail; // explanation shown to the user

    static Finding fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
