#include "core/structure/StructureRow.h"

#include "core/base/Text.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <utility>

namespace pelorin {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 24> roleNames = {{
    {"P", "Paragraph"},
    {"H", "Heading"},
    {"L", "List"},
    {"LI", "List item"},
    {"Lbl", "List label"},
    {"LBody", "List text"},
    {"TR", "Table row"},
    {"TH", "Header cell"},
    {"TD", "Data cell"},
    {"THead", "Table header"},
    {"TBody", "Table body"},
    {"TFoot", "Table footer"},
    {"Sect", "Section"},
    {"Div", "Group"},
    {"Part", "Part"},
    {"Form", "Form field"},
    {"Note", "Note"},
    {"Reference", "Reference"},
    {"BlockQuote", "Block quote"},
    {"TOC", "Table of contents"},
    {"TOCI", "Contents entry"},
    {"BibEntry", "Bibliography entry"},
    {"Span", "Inline text"},
    {"Artifact", "Decorative (not read aloud)"},
}};

// True for "H" followed by one user-perceived character that has a numeric value in Unicode (a
// decimal digit of any script, a vulgar fraction, a Roman numeral).
bool isNumberedHeading(std::string_view role) {
    if (role.size() < 2 || role.front() != 'H' || Text::graphemeCount(role) != 2)
        return false;
    const UChar32 first = icu::UnicodeString::fromUTF8(role.substr(1)).char32At(0);
    return u_getNumericValue(first) != U_NO_NUMERIC_VALUE;
}

} // namespace

std::string StructureRow::name(std::string_view role) {
    if (isNumberedHeading(role))
        return "Heading " + std::string(role.substr(1));
    for (const auto& [code, name] : roleNames)
        if (code == role)
            return std::string(name);
    return std::string(role);
}

} // namespace pelorin
