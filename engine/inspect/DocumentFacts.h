#pragma once

#include "core/model/PDFAClaim.h"

#include <qpdf/QPDF.hh>

#include <optional>
#include <string>

namespace pelorin::engine {

// Document-level facts from the catalog, the document information dictionary and the XMP
// metadata.
struct DocumentFacts {
    std::string title;      // XMP dc:title when it is not empty, else the Info /Title
    std::string language;   // the catalog's /Lang
    std::string pdfVersion; // the header's version, or the catalog's /Version when that is later
    std::optional<PDFAClaim> pdfaClaim; // from XMP pdfaid:part and pdfaid:conformance
    bool xfa = false;                   // the interactive form carries an XFA form
    bool displaysTitle = false;         // /ViewerPreferences /DisplayDocTitle true
    bool marked = false;                // /MarkInfo /Marked true

    static constexpr std::size_t maximumMetadataBytes = 8 * 1024 * 1024;
    // The longest title and language read, in characters: the longest a draft may set. A longer
    // one is cut there and ends with "…", so a cut language is never a valid language code.
    static constexpr std::size_t maximumTitleLength = 1000;
    static constexpr std::size_t maximumLanguageLength = 100;

    static DocumentFacts read(QPDF& document);

    // The header's version, or the catalog's /Version when that is later.
    static std::string versionOf(QPDF& document);

    // The claim that XMP values describe; nothing without a part.
    static std::optional<PDFAClaim> claim(const std::optional<std::string>& part,
                                          const std::optional<std::string>& conformance);
};

} // namespace pelorin::engine
