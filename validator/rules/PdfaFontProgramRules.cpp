// ISO 19005 embedded font programs: glyphs present, CharSet and CIDSet of subsets, TrueType
// encodings and cmap subtables, and the map of character codes to Unicode (ISO 19005-1, 6.3.5,
// 6.3.7 and 6.3.8; ISO 19005-2 and -3, 6.2.11.4 to 6.2.11.7; ISO 19005-4, 6.2.10.4 to
// 6.2.10.7), and the ActualText of private use characters (ISO 19005-2 and -3, 6.2.11.7.3).
// PDF/UA states the same requirements; the checks are shared with its rules.

#include "validator/rules/FontChecks.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace FontChecks;

// A character that maps to a private use character has an ActualText, whatever its rendering
// mode, in artifacts too.
void privateUseHasActualText(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    noPrivateUse(document, &FontUse::codesWithoutActualText, outcome);
}

constexpr PdfaCheck pdfaFontProgramChecks[] = {
    {"1", "6.3.5", 1, glyphsPresent},
    {"23", "6.2.11.4.1", 2, glyphsPresent},
    {"4", "6.2.10.4.1", 2, glyphsPresent},
    {"1", "6.3.5", 2, charSetComplete},
    {"23", "6.2.11.4.2", 1, charSetComplete},
    {"1", "6.3.5", 3, cidSetComplete},
    {"23", "6.2.11.4.2", 2, cidSetComplete},
    {"23", "6.2.11.6", 1, nonSymbolicCmap},
    {"4", "6.2.10.6", 1, nonSymbolicCmap},
    {"1", "6.3.7", 1, nonSymbolicEncoding},
    {"23", "6.2.11.6", 2, nonSymbolicEncoding},
    {"4", "6.2.10.6", 2, nonSymbolicEncoding},
    {"1", "6.3.7", 2, symbolicEncoding},
    {"23", "6.2.11.6", 3, symbolicEncoding},
    {"4", "6.2.10.6", 3, symbolicEncoding},
    {"1", "6.3.7", 3, symbolicSingleCmap},
    {"23", "6.2.11.6", 4, symbolicCmap},
    {"4", "6.2.10.6", 4, symbolicCmap},
    {"1", "6.3.8", 1, unicodeMapped},
    {"23", "6.2.11.7.2", 1, unicodeMapped},
    {"23", "6.2.11.7.2", 2, unicodeValues},
    {"4", "6.2.10.7", 1, unicodeValues},
    {"23", "6.2.11.7.3", 1, privateUseHasActualText},
};

} // namespace

PdfaCheckTable RuleTables::pdfaFontPrograms() {
    return pdfaFontProgramChecks;
}

} // namespace pelorin::validator
