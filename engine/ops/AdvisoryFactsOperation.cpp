/*
 * Gathers the layout facts of a whole PDF, page by page. Each page's content is collected once and
 * put into readable lines, which feed HiddenText directly and ColorDifferences by way of PageText.
 * A page that fails is left out while the others still add their facts, and the reason then tells
 * that the result is incomplete.
 */
#include "engine/ops/AdvisoryFactsOperation.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageText.h"
#include "engine/SourcePdf.h"
#include "engine/inspect/ReadableLines.h"
#include "engine/inspect/UnlessDamaged.h"
#include "engine/ops/ColorDifferences.h"
#include "engine/ops/HiddenText.h"

namespace pelorin::engine {

namespace {

const std::string unreadablePage =
    "A page of this PDF could not be read, so its layout facts are incomplete.";
const std::string tooMuchContent =
    "This PDF's pages hold more content than can be checked, so its layout facts are "
    "incomplete.";

template <class Item> void append(std::vector<Item>& all, std::vector<Item> more) {
    std::move(more.begin(), more.end(), std::back_inserter(all));
}

} // namespace

json::OrderedValue AdvisoryFactsOperation::run(const json::Value&,
                                               const std::filesystem::path& folder) {
    return facts(SourcePdf::read(folder)).toJson();
}

AdvisoryFacts AdvisoryFactsOperation::facts(const SharedBytes& bytes) {
    // Opened outside unlessDamaged, so a failure here reaches the caller, while a failure in
    // collecting one page only skips that page.
    PDFDocument document(bytes);
    AdvisoryFacts facts;
    bool complete = true;
    for (std::size_t i = 0; i < document.pageCount(); ++i) {
        // Facts carry page numbers from 1; the collector takes the index from 0.
        const auto page = static_cast<std::int64_t>(i) + 1;
        const auto content = unlessDamaged([&] { return ContentCollector::collect(document, i); });
        if (!content) {
            facts.reason = unreadablePage;
            continue;
        }
        // One truncated page clears the flag for the rest of the document.
        complete = complete && !content->truncated;
        const auto lines = readableLines(*content);
        append(facts.invisible, HiddenText::find(*content, lines, page, complete));
        const auto shown = PageText::lines(*content, lines);
        append(facts.colorLines, ColorDifferences::lines(shown, page));
        append(facts.colorPhrases, ColorDifferences::phrases(shown, page));
    }
    // An unreadable page's reason takes precedence over the one for too much content.
    if (facts.reason.empty() && !complete) {
        facts.reason = tooMuchContent;
    }
    return facts;
}

} // namespace pelorin::engine
