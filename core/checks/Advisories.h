#pragma once

#include "core/checks/AdvisoryFinding.h"
#include "core/checks/AdvisoryReport.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/structure/ReadingTag.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The six advisory findings of a document, and the keys with which single items are set aside.
namespace pelorin::Advisories {

inline constexpr std::string_view bookmarks = "advisory-bookmarks";
inline constexpr std::string_view links = "advisory-links";
inline constexpr std::string_view color = "advisory-color";
inline constexpr std::string_view language = "advisory-language";
inline constexpr std::string_view hidden = "advisory-hidden";
inline constexpr std::string_view plain = "advisory-plain";
inline constexpr std::array<std::string_view, 6> ids{bookmarks, links,  color,
                                                     language,  hidden, plain};

inline constexpr std::string_view nothingFlagged =
    "Nothing matched this check. That is not a pass: review the document as usual.";
inline constexpr std::string_view colorScope =
    "This cannot be decided automatically. These are lines and phrases where meaning might "
    "depend on color; many are fine. Look at each one and decide.";
inline constexpr std::string_view plainScope =
    "Advice only. Sentence length and readability scores do not decide accessibility, and the "
    "document's audience may need its wording.";

// The finding id, "|", the page in decimal, "|" and the item's text with white space collapsed.
std::string setAsideKey(std::string_view id, std::int64_t page, std::string_view text);

// The report's links that the draft has not relabelled with a descriptive label.
std::vector<VagueLink> openLinks(const AdvisoryReport& report, const PDFEdits& edits);

// The report's passages whose element does not yet declare their language in the draft.
std::vector<LanguagePassage> openPassages(const AdvisoryReport& report,
                                          const PDFInspection& inspection, const PDFEdits& edits);

// The six findings, in the order of `ids`. Without a report, the four scanned checks read
// `status` (or a default sentence) and are unavailable. `tags` is the draft's reading order
// (ReadingOrder::tags).
std::vector<AdvisoryFinding> findings(const std::optional<AdvisoryReport>& report,
                                      const PDFInspection& inspection, const PDFEdits& edits,
                                      const std::vector<ReadingTag>& tags, bool plainLanguage,
                                      const std::optional<std::string>& status);

} // namespace pelorin::Advisories
