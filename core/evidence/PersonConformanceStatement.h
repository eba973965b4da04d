#pragma once

#include "core/base/Date.h"
#include "core/json/Json.h"

#include <string>
#include <string_view>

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

    // Trims both texts of white space and line breaks and records them now for `outputSHA256`.
    // Throws LocalError unless the trimmed text holds 1 to 5000 user-perceived characters and
    // the trimmed person 1 to 200.
    static PersonConformanceStatement create(std::string_view text, std::string_view person,
                                             std::string outputSHA256,
                                             const Clock& clock = SystemClock::shared());

    static PersonConformanceStatement fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const PersonConformanceStatement& a,
                           const PersonConformanceStatement& b);
};

} // namespace pelorin
