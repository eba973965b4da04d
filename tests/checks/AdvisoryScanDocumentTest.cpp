#include "core/base/Hashing.h"
#include "core/checks/AdvisoryScanner.h"
#include "core/pdf/ContentCollector.h"
#include "core/pdf/ContrastPageSource.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/ops/AdvisoryFactsOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

// The advisory scan of a real PDF: the engine's inspection and facts of the file, its pages read
// by the page layer, as the application runs it.
namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;

struct SilentRecognizer : LanguageRecognizer {
    std::optional<LanguageGuess> recognize(std::string_view) const override { return {}; }
};

// An untagged page with a vague link "click here" under a heading line, a raw web address that
// is a link too, and a line painted white on white.
Bytes linkPage() {
    FixtureDocument document;
    ContentStream content;
    content.fillGray(0)
        .text(72, 780, 12, "Annual report of the club")
        .text(72, 760, 12, "click here")
        .text(72, 740, 12, "https://example.org/report");
    content.fillGray(1).text(72, 700, 12, "Invisible words on white");
    auto page = document.addPage(content);
    const auto link = [&](const std::string& rect, const std::string& uri) {
        return document.add("<< /Type /Annot /Subtype /Link /Rect [" + rect +
                            "] /Border [0 0 0] /A << /S /URI /URI (" + uri + ") >> >>");
    };
    auto annotations = QPDFObjectHandle::newArray();
    annotations.appendItem(link("70 756 132 772", "https://example.org/report"));
    annotations.appendItem(link("70 736 240 752", "https://example.org/report"));
    page.replaceKey("/Annots", annotations);
    return document.bytes();
}

TEST(AdvisoryScanDocument, FindsVagueLinksAndHiddenTextOfARealPdf) {
    const SharedBytes bytes(linkPage());
    const auto inspection = engine::InspectOperation::inspect(bytes);
    const auto facts = engine::AdvisoryFactsOperation::facts(bytes);
    const AdvisoryScanner::PageOpener open = [&] {
        return std::make_unique<ContrastPageSource>(bytes);
    };
    const auto report = AdvisoryScanner::scan(open, inspection, {}, facts, std::nullopt,
                                              SilentRecognizer(), [] { return false; });

    EXPECT_EQ(report.sourceSHA256, sha256(bytes.view()));
    EXPECT_FALSE(report.linksReason.has_value());
    ASSERT_EQ(report.links.size(), 2u);
    EXPECT_EQ(report.links[0].page, 1);
    EXPECT_EQ(report.links[0].text, "click here");
    EXPECT_EQ(report.links[0].reason, VagueLink::Reason::vague);
    EXPECT_NE(report.links[0].context.find("Annual report of the club"), std::string::npos);
    EXPECT_EQ(report.links[1].text, "https://example.org/report");
    EXPECT_EQ(report.links[1].reason, VagueLink::Reason::rawURL);

    EXPECT_FALSE(report.hiddenReason.has_value());
    ASSERT_EQ(report.hiddenLines.size(), 1u);
    EXPECT_EQ(report.hiddenLines[0].text, "Invisible words on white");
    const auto hidden = report.hidden();
    ASSERT_EQ(hidden.items.size(), 1u);
    EXPECT_TRUE(hidden.factsAvailable);
    // The engine reports the white run among its invisible text, not over an image.
    EXPECT_EQ(hidden.items[0].cause, HiddenFinding::Cause::invisibleMode);
    EXPECT_EQ(hidden.ocrLines, 0);
}

// Two pages of "click here" lines, each under a link, with the links in an order that moves
// between the pages at every step: each page's content is collected once for all its links.
TEST(AdvisoryScanDocument, CollectsEachPageOnceForAllItsLinks) {
    constexpr int linesPerPage = 12;
    FixtureDocument document;
    for (int page = 0; page < 2; ++page) {
        ContentStream content;
        content.fillGray(0);
        for (int line = 0; line < linesPerPage; ++line)
            content.text(72, 700 - 20 * line, 12, "click here");
        document.addPage(content);
    }
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.unmarked.emplace();
    for (int line = 0; line < linesPerPage; ++line) {
        const double y = 700 - 20 * line;
        for (std::int64_t page = 1; page <= 2; ++page) {
            const std::string ref = std::to_string(page * 100 + line) + " 0 R";
            inspection.unmarked->push_back(
                {page, "link", "", std::vector<double>{70, y - 4, 140, y + 12}, ref});
        }
    }
    int collected = 0;
    ContrastPageSource pages(SharedBytes(document.bytes()),
                             [&](PDFDocument& pdf, std::size_t pageIndex) {
                                 ++collected;
                                 return ContentCollector::collect(pdf, pageIndex);
                             });

    const auto links = AdvisoryScanner::linkFindings(pages, inspection, {}, [] { return false; });
    EXPECT_EQ(collected, 2);
    ASSERT_EQ(links.size(), 2u * linesPerPage);
    for (const VagueLink& link : links) {
        EXPECT_EQ(link.text, "click here") << link.id;
        EXPECT_TRUE(link.context.starts_with("click here click here")) << link.id;
    }
}

} // namespace
} // namespace pelorin
