#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace pelorin {

// The eleven values the inspector edits, in the order they are shown: the document's title and
// language, and the selected element's role, descriptions, language, table-cell attributes and
// MathML. Two are equal when every value is; the header cells are a set.
struct InspectorFields {
    std::string title;
    std::string language;
    std::string role = "P";
    std::string alt;
    std::string nodeLanguage;
    std::string actualText;
    std::string scope;
    std::string mathml;
    std::int64_t rowSpan = 1;
    std::int64_t colSpan = 1;
    std::set<std::string> headers;

    friend bool operator==(const InspectorFields&, const InspectorFields&) = default;
};

} // namespace pelorin
