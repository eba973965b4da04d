#include "core/diagnostics/DiagnosticsScrubber.h"

#include "core/base/Text.h"
#include "core/diagnostics/PatternSearch.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <array>

namespace pelorin::DiagnosticsScrubber {
namespace {

// Searched case-insensitively, in this order.
constexpr std::array<std::u16string_view, 8> identifyingPatterns = {
    // A path beginning with a tilde or a slash, at the start or after a space, an opening
    // parenthesis or bracket, an equals sign, a colon or a comma.
    u"(^|[\\s(\\[=:,])(~|/)[^\\s]*",
    // A URL scheme.
    u"[A-Za-z][A-Za-z0-9+.-]*://",
    // A file name with a document, project, backup or export extension.
    u"\\.(pdf|pelorin|plrproject|html|json|txt|csv)\\b",
    // A long hexadecimal string such as a hash.
    u"\\b[0-9a-f]{32,}\\b",
    // A UUID.
    u"\\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\b",
    // A run of 24 or more token characters.
    u"[A-Za-z0-9_\\-+=]{24,}",
    // Text on both sides of an at sign.
    u"[^\\s@]+@[^\\s@]+",
    // Text in straight double quotes or in curly quotation marks.
    u"\"[^\"]*\"|\\x{201C}[^\\x{201D}]*\\x{201D}",
};

// The text as compared without regard to letter case: canonically composed, then case-folded.
icu::UnicodeString folded(std::string_view text) {
    icu::UnicodeString result = icu::UnicodeString::fromUTF8(Text::nfc(text));
    return result.foldCase();
}

bool namesDocument(std::string_view message, const std::vector<std::string>& documentStrings) {
    const icu::UnicodeString foldedMessage = folded(message);
    return std::any_of(documentStrings.begin(), documentStrings.end(), [&](const auto& string) {
        const std::string trimmed = Text::trim(string);
        return Text::graphemeCount(trimmed) >= 3 && foldedMessage.indexOf(folded(trimmed)) >= 0;
    });
}

} // namespace

std::optional<std::string> clean(std::string_view message,
                                 const std::vector<std::string>& documentStrings) {
    std::string trimmed = Text::trim(message);
    if (trimmed.empty() || Text::graphemeCount(trimmed) > maximumLength)
        return std::nullopt;
    const bool identifying =
        std::any_of(identifyingPatterns.begin(), identifyingPatterns.end(),
                    [&](auto pattern) { return PatternSearch::found(pattern, trimmed, true); });
    if (identifying || namesDocument(trimmed, documentStrings))
        return std::nullopt;
    return trimmed;
}

} // namespace pelorin::DiagnosticsScrubber
