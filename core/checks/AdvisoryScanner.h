#pragma once

#include "core/checks/AdvisoryReport.h"
#include "core/checks/ContrastPages.h"
#include "core/checks/HeadingOutline.h"
#include "core/checks/LanguageRecognizer.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The advisory scan of one source PDF and the on-device text operations it uses.
namespace pelorin::AdvisoryScanner {

inline constexpr std::string_view unreadableMessage =
    "This PDF could not be read for advisory checks.";

// Opens the scanned PDF's pages; throws LocalError when the bytes are no readable PDF.
using PageOpener = std::function<std::unique_ptr<ContrastPages>()>;

// The text lines of each page (1-based), each page read at most once; pages outside the document
// and pages that cannot be read give no lines. Use from one thread at a time.
HeadingOutline::PageLines pageLines(std::shared_ptr<ContrastPages> pages);

// Links whose text is vague or a raw web address, each judged once from its first mark (tagged
// marks before untagged ones), by page and then id. Asks `isCancelled` before each link and
// throws CancellationError when it answers true.
std::vector<VagueLink> linkFindings(ContrastPages& pages, const PDFInspection& inspection,
                                    const PDFEdits& edits,
                                    const std::function<bool()>& isCancelled);

// Links, language passages and hidden text of the PDF, with the engine's facts (or, without
// them, an empty record carrying `factsReason`). Throws LocalError `unreadableMessage` when the
// PDF cannot be opened and CancellationError when cancelled; a contrast measurement that fails
// otherwise only fills `hiddenReason`.
AdvisoryReport scan(const PageOpener& open, const PDFInspection& inspection, const PDFEdits& edits,
                    const std::optional<AdvisoryFacts>& facts,
                    const std::optional<std::string>& factsReason,
                    const LanguageRecognizer& recognizer, const std::function<bool()>& isCancelled);

} // namespace pelorin::AdvisoryScanner
