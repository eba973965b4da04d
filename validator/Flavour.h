#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin::validator {

// The profile a run checks against, as given on the command line: "ua1", "ua2" or a PDF/A
// flavour ("1a", "1b", "2a", "2b", "2u", "3a", "3b", "3u", "4", "4e", "4f").
struct Flavour {
    std::string code;

    static std::optional<Flavour> parse(std::string_view code);
    static constexpr std::string_view accepted =
        "ua1, ua2, 1a, 1b, 2a, 2b, 2u, 3a, 3b, 3u, 4, 4e, 4f";

    bool isPdfUA() const { return code.starts_with("ua"); }
    // The PDF/UA part (1 or 2); 0 for PDF/A.
    int pdfuaPart() const { return isPdfUA() ? code[2] - '0' : 0; }
    // The PDF/A part (1 to 4); 0 for PDF/UA.
    int pdfaPart() const { return isPdfUA() ? 0 : code[0] - '0'; }
    // The PDF/A conformance level in lower case ("a", "b", "u", "e", "f"); empty for PDF/A-4
    // without a level and for PDF/UA.
    std::string pdfaConformance() const { return isPdfUA() ? "" : code.substr(1); }
};

} // namespace pelorin::validator
