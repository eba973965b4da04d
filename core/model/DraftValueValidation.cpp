#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/NodeEdit.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pelorin {

namespace {

constexpr const char* languageSentence = "Use a language code such as fr or en-GB.";
constexpr std::int64_t maximumSpan = 1000;
// The scopes of a header cell (ISO 32000-2, 14.8.5.7), and the empty scope of none.
constexpr std::array<std::string_view, 4> scopes{"", "Row", "Column", "Both"};

// An empty language removes the one the PDF has; anything else must be a whole language tag, so
// that nothing beyond it (a line break, a delimiter) reaches the PDF's /Lang.
bool isLanguage(const std::string& language, std::size_t limit) {
    return language.empty() || (language.size() <= limit && Text::isLanguageTag(language));
}

bool isSpan(const std::optional<std::int64_t>& span) {
    return !span || (*span >= 1 && *span <= maximumSpan);
}

} // namespace

void PDFEdits::validateDocument(const PDFInspection& inspection) const {
    if (title && Text::graphemeCount(*title) > maximumTitleLength)
        throw LocalError("Use a document title of at most 1,000 characters.");
    if (language && !isLanguage(*language, maximumLanguageLength))
        throw LocalError(languageSentence);
    const std::int64_t part = inspection.pdfVersion.starts_with("2.") ? 2 : 1;
    if (pdfuaPart && *pdfuaPart != part)
        throw LocalError("PDF/UA identification must match the existing PDF version. No version "
                         "conversion is performed.");
}

void NodeEdit::validate(const SharedList<NodeEdit>& edits) {
    for (const NodeEdit& edit : edits) {
        if (edit.language && !isLanguage(*edit.language, PDFEdits::maximumLanguageLength))
            throw LocalError(languageSentence);
        if ((edit.scope && std::ranges::find(scopes, *edit.scope) == scopes.end()) ||
            !isSpan(edit.rowSpan) || !isSpan(edit.colSpan))
            throw LocalError("Use a header scope of Row, Column or Both, and spans from 1 to "
                             "1,000.");
    }
}

} // namespace pelorin
