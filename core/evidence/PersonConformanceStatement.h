#pragma once

#include "core/base/Date.h"
#include "core/json/Json.h"

#include <string>

namespace pelorin {

// A conformance statement that a named person makes, in their own words, about one output file.
// The system itself never claims conformance.
struct PersonConformanceStatement {
    // The person's statement and name, trimmed.
    std::string text;
    std::string person;
    // The output file the statement is about, as passed.
    std::string outputSHA256;
    Date recordedAt;

    static PersonConformanceStatement fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const PersonConformanceStatement& a,
                           const PersonConformanceStatement& b);
};

} // namespace pelorin
