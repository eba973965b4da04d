#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

struct PDFEdits;
struct PDFField;
struct PDFLink;
struct TranscriptPage;

// The texts of the document tools sheet that depend on the project: picker entries, the count of
// drafted controls, the PDF/UA part offered for a file and the measured contrast of one pair.
namespace DocumentToolsTexts {

// The reader's name of a PDF field type ("Tx" → "Text field"), looked up with every "/" removed;
// an unknown type is returned unchanged, slashes included.
std::string fieldKindName(std::string_view kind);
// "name · kind name".
std::string fieldEntry(const PDFField& field);
// A button state as the "Intended saved state" picker lists it.
std::string stateEntry(const std::string& state);
// "Page N · description", or "Link with no description" for an empty one; then, so that
// hundreds of links can be told apart by ear, " · " and what the link shows on the page, in
// quotes, when that is known and differs from the description, else where it leads
// (`linkTarget`), when the link has no description. Each text is cut to `visibleLength`
// graphemes.
std::string linkEntry(const PDFLink& link, std::string_view description,
                      std::string_view visible = {});
inline constexpr std::size_t visibleLength = 48;
// Where the link leads, as a person would name it: "to page N" for a page of this document, the
// host and path of a web address ("example.org/help" for "https://example.org/help/?q=1"), an
// address without a host as written (after its scheme for "mailto:"); empty when unknown.
std::string linkTarget(const PDFLink& link);
// "Page N · method".
std::string pageEntry(const TranscriptPage& page);
// The line on the new controls already drafted; nothing when none are.
std::optional<std::string> newControlsLine(const PDFEdits& edits);

// The PDF/UA part that fits a PDF version: 2 for "2.x" (ISO 14289-2), otherwise 1.
std::int64_t offeredPdfuaPart(std::string_view pdfVersion);
std::string pdfuaEntry(std::int64_t part);
std::string versionLine(std::string_view pdfVersion);

// The WCAG 2 contrast of a colour pair as the Contrast tab shows it. The thresholds compare the
// unrounded ratio, so a ratio just under 3 reads "3.00 : 1" and still fails the 3:1 level.
struct ContrastResult {
    std::string ratio;      // "15.42 : 1"
    bool normalMet = false; // at least 4.5:1
    bool largeMet = false;  // at least 3:1
};
std::optional<ContrastResult> contrast(std::string_view foreground, std::string_view background);

} // namespace DocumentToolsTexts

} // namespace pelorin
