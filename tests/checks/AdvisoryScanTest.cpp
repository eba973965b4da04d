/*
 * Exercises the advisory checks from raw page content to the sentences a user reads, with fake
 * pages in place of a PDF. AdvisoryScanner turns an inspection and a page source into an
 * AdvisoryReport; Advisories then filters that report, applies the draft's edits and words the
 * findings. The tests first take the link and page-line steps alone, then build reports by hand to
 * check keys and wording, and finally run the whole scan. A recurring rule is that a check which
 * could not run gives a reason, which differs from a check that found nothing.
 */
#include "core/base/CancellationError.h"
#include "core/checks/Advisories.h"
#include "core/checks/AdvisoryScanner.h"
#include "core/structure/ReadingOrder.h"
#include "tests/checks/AdvisoryTesting.h"
#include "tests/checks/FakeContrastPages.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::linkMark;
using test::Tag;
using test::taggedWith;
using test::textMark;

// The cancellation callback for scans that should run to their end.
const auto never = [] { return false; };

// Makes no guess for any text, so the language part of a scan can only end in a note.
struct QuietRecognizer : LanguageRecognizer {
    std::optional<LanguageGuess> recognize(std::string_view) const override { return {}; }
};

// Two pages; page 1 shows "read more" under the box (10, 40)-(60, 50) and "Annual report" in the
// band around it.
test::FakeContrastPages linkPages() {
    // Two empty line lists give the source two pages. The text callback counts pages from 0, while
    // link marks count from 1.
    test::FakeContrastPages pages;
    pages.pageLines = {{}, {}};
    pages.text = [](std::size_t page, const PageBox& box) -> std::string {
        if (page != 0) {
            return "";
        }
        // A box starting at x 0 is the band across the page, asked for to get a link's context;
        // any other box is the link's own. The line break and spaces in the band let the test see
        // that white space is collapsed.
        return box.x0 == 0 ? "Annual report\n  read more" : "read more";
    };
    return pages;
}

TEST(LinkFindings, TaggedMarksFirstEachLinkOnceSortedByPageAndId) {
    // Only l1 and l2 lead to findings here. l3 has a descriptive text, l4 has one mark without a
    // page and one without text or rectangle, and l5 lies on page 9 of a document with two pages.
    auto inspection = taggedWith({
        {"l1",
         "Link",
         {linkMark(1, "9 0 R", "", std::vector<double>{10, 40, 60, 50})},
         "",
         "Annual report"},
        {"l2", "Link", {linkMark(2, "12 0 R", "https://example.org")}},
        {"l3", "Link", {linkMark(2, "5 0 R", "The annual report of the club")}},
        {"l4", "Link", {linkMark(std::nullopt, "7 0 R", "click here"), linkMark(1, "8 0 R", "")}},
        {"l5", "Link", {linkMark(9, "13 0 R", "here")}},
    });
    // Unmarked links come after the tagged ones, and an id already met in a tag is skipped. That
    // drops 9 0 R, and also 7 0 R, although its tagged mark had no page and gave no finding. Only
    // 10 0 R is new.
    inspection.unmarked = std::vector{linkMark(1, "9 0 R", "here"), linkMark(1, "7 0 R", "here"),
                                      linkMark(2, "10 0 R", "More", std::vector<double>{1, 2})};
    auto pages = linkPages();
    const auto links = AdvisoryScanner::linkFindings(pages, inspection, {}, never);
    ASSERT_EQ(links.size(), 3u);
    // The mark had no text, so "read more" was read from its rectangle, and the context is the
    // band's text on one line.
    EXPECT_EQ(links[0], (VagueLink{"9 0 R", 1, "read more", "Annual report read more",
                                   VagueLink::Reason::vague}));
    // A rectangle of two numbers does not cost the link its finding; the mark's own text is
    // enough, and the context stays empty.
    EXPECT_EQ(links[1].id, "10 0 R");
    EXPECT_EQ(links[1].context, "");
    EXPECT_EQ(links[2],
              (VagueLink{"12 0 R", 2, "https://example.org", "", VagueLink::Reason::rawURL}));

    // The third query answers yes, so the pass must ask at least three times, and it then throws
    // instead of returning the links found so far.
    int asked = 0;
    EXPECT_THROW(AdvisoryScanner::linkFindings(pages, inspection, {}, [&] { return ++asked == 3; }),
                 CancellationError);
}

TEST(PageLines, ReadEachPageOnceAndNothingOutside) {
    auto pages = std::make_shared<test::FakeContrastPages>();
    pages->pageLines = {{{"Title", {}, 12, false}, {"", {}, 12, false}}};
    // The result is a function that takes a page number counted from 1 and reads from the shared
    // source when called.
    const auto lines = AdvisoryScanner::pageLines(pages);
    EXPECT_EQ(lines(1), (std::vector<std::string>{"Title", ""}));
    // The source is emptied after the first read, so two lines can only come from what was kept.
    pages->pageLines[0].clear();
    EXPECT_EQ(lines(1).size(), 2u) << "cached";
    EXPECT_TRUE(lines(0).empty());
    EXPECT_TRUE(lines(2).empty());
    // A null source gives a function that still can be called and answers with no lines.
    EXPECT_TRUE(AdvisoryScanner::pageLines(nullptr)(1).empty());
}

// The default is facts that were read and hold nothing. Pass std::nullopt for facts that were not
// available, which the findings word differently.
AdvisoryReport reportWith(std::optional<AdvisoryFacts> facts = AdvisoryFacts{}) {
    return AdvisoryReport("abc", std::move(facts));
}

TEST(Advisories, SetAsideKeysHideItemsByKindPageAndText) {
    // The key joins kind, page and text with bars. The text is trimmed and its inner white space
    // collapsed, so a change in line breaks does not bring an item back.
    EXPECT_EQ(Advisories::setAsideKey(Advisories::links, 3, " click\n here  "),
              "advisory-links|3|click here");
    // The members are given in the order colour lines, colour phrases, invisible runs, reason,
    // which is not the order of the JSON keys.
    auto report = reportWith(AdvisoryFacts{{{2, "words", "Red items", "red", "black"}},
                                           {{2, "red", "The red items are due."}},
                                           {},
                                           ""});
    // The first two differ only in spacing, so they share one key and are hidden together. The
    // third has the same text on page 2, and so a key of its own.
    report.links = {{"1 0 R", 1, "click  here", "", VagueLink::Reason::vague},
                    {"2 0 R", 1, "click here", "", VagueLink::Reason::vague},
                    {"3 0 R", 2, "click here", "", VagueLink::Reason::vague}};
    report.hiddenLines = {{"1:0", 1, "ghost"}};
    EXPECT_EQ(report.leavingOut({}).links.size(), 3u);
    const auto left = report.leavingOut(
        {"advisory-links|1|click here", "advisory-color|2|red", "advisory-hidden|1|ghost"});
    EXPECT_EQ(left.links.size(), 1u);
    EXPECT_TRUE(left.hiddenLines.empty());
    EXPECT_EQ(left.facts->colorPhrases.size(), 1u) << "a phrase's key holds its context";
    EXPECT_EQ(left.facts->colorLines.size(), 1u);
    const auto phrase = report.leavingOut({"advisory-color|2|red The red items are due."});
    EXPECT_TRUE(phrase.facts->colorPhrases.empty());
    // Facts that were absent stay absent; filtering must not turn them into an empty record, which
    // would read as a check that found nothing.
    EXPECT_FALSE(reportWith(std::nullopt).leavingOut({"x"}).facts);
}

TEST(Advisories, OpenLinksFollowTheDraftsLabels) {
    auto report = reportWith();
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        report.links.push_back({id, 1, "click here", "", VagueLink::Reason::vague});
    }
    PDFEdits edits;
    // Only b and the first label of e are descriptive. "Read more" is still vague, a blank label
    // settles nothing, and a bare web address is still raw. e is labelled twice and the later
    // "here" counts, so it stays open.
    edits.links = {{"a", "Read more"},       {"b", "Annual report 2024"}, {"c", "   "},
                   {"d", "www.example.com"}, {"e", "Membership form"},    {"e", "here"}};
    const auto open = Advisories::openLinks(report, edits);
    std::vector<std::string> ids;
    for (const auto& link : open) {
        ids.push_back(link.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c", "d", "e"}));
}

TEST(Advisories, FindingsWithoutAReport) {
    // Twenty pages still count as short, so missing bookmarks are not flagged. The next test uses
    // 21 to get past that limit.
    auto inspection = taggedWith({}, 20);
    const auto list = Advisories::findings(std::nullopt, inspection, {},
                                           ReadingOrder::tags(inspection, {}), false, std::nullopt);
    ASSERT_EQ(list.size(), 6u);
    // The findings come in the fixed order of Advisories::ids, which the other tests rely on when
    // they index the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id, Advisories::ids[i]);
    }
    EXPECT_EQ(list[0].detail, "Short documents can go without bookmarks. Headings can still be "
                              "proposed in Document navigation.");
    EXPECT_EQ(list[0].stateLabel(), "Nothing flagged");
    // These four need a scan report. The first finding is worked out from the inspection and edits
    // alone, and the last is off because the flag passed to findings() is false.
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(list[i].detail, "These checks run on this computer after a document opens.");
        EXPECT_EQ(list[i].stateLabel(), "Not available");
    }
    EXPECT_EQ(list[5].stateLabel(), "Off");
    EXPECT_EQ(list[5].count(), 0);
    // A status sentence passed as the last argument replaces the standard one while there is no
    // report.
    EXPECT_EQ(Advisories::findings(std::nullopt, inspection, {}, ReadingOrder::tags(inspection, {}),
                                   false, "Checking...")[2]
                  .detail,
              "Checking...");
}

TEST(Advisories, BookmarkFinding) {
    auto inspection = taggedWith({{"h1", "H1", {textMark(1, "One")}},
                                  {"h2", "H2", {textMark(2, "Two")}},
                                  {"h3", "H2", {textMark(3, "Three")}}},
                                 21);
    // Captures the inspection by reference, so the changes made to it further down show up in
    // later calls.
    const auto bookmarks = [&](const PDFEdits& edits) {
        return Advisories::findings(std::nullopt, inspection, edits,
                                    ReadingOrder::tags(inspection, edits), false, std::nullopt)[0];
    };
    const auto proposed = bookmarks({});
    EXPECT_EQ(proposed.detail,
              "21 pages and no bookmarks. 3 tagged headings can be proposed for you to approve.");
    const auto oneHeading = taggedWith({{"h1", "H1", {textMark(1, "One")}}}, 21);
    EXPECT_EQ(Advisories::findings(std::nullopt, oneHeading, {}, ReadingOrder::tags(oneHeading, {}),
                                   false, std::nullopt)[0]
                  .detail,
              "21 pages and no bookmarks. 1 tagged heading can be proposed for you to approve.");
    EXPECT_EQ(proposed.stateLabel(), "1 to check");
    inspection.outline = std::vector<OutlineEntry>{{"o", std::nullopt, "One", 1}};
    EXPECT_EQ(bookmarks({}).state.outcome, AdvisoryFinding::Outcome::nothingFlagged);
    // An outline that is set but empty differs from one that is not set: it replaces the file's
    // own outline, so the document counts as having no bookmarks again.
    PDFEdits emptied;
    emptied.outline = std::vector<OutlineEntry>{};
    EXPECT_EQ(bookmarks(emptied).stateLabel(), "1 to check");
    // A bookmark added in the draft is enough, even with the outline emptied.
    emptied.bookmarks = {{"One", 1}};
    EXPECT_EQ(bookmarks(emptied).detail,
              "This document has bookmarks. Check that they match its headings.");
    // A failure to read the navigation takes precedence over the outline still present in the
    // inspection.
    inspection.navigationReason = "Navigation could not be read.";
    EXPECT_EQ(bookmarks({}).detail, "Navigation could not be read.");
}

TEST(Advisories, ScannedFindings) {
    const auto inspection = taggedWith({}, 2);
    const auto findingsOf = [&](const AdvisoryReport& report) {
        return Advisories::findings(report, inspection, {}, ReadingOrder::tags(inspection, {}),
                                    true, std::nullopt);
    };
    // Without facts nothing tells OCR text from hidden text, so both hidden lines are listed for
    // checking, while the colour check is reported as not available.
    auto report = reportWith(std::nullopt);
    report.linksReason = "Marks missing. Link text was not checked.";
    report.hiddenLines = {{"1:0", 1, "Scanned words"}, {"1:1", 1, "More scanned words"}};
    report.language.note = "No passage was long enough to check.";
    auto list = findingsOf(report);
    EXPECT_EQ(list[1].detail, "Marks missing. Link text was not checked.");
    EXPECT_EQ(list[2].detail, "The page layout facts were not available. Check color use by eye.");
    EXPECT_EQ(list[2].stateLabel(), "Not available");
    EXPECT_EQ(list[3].stateLabel(), "Not available");
    EXPECT_EQ(list[4].stateLabel(), "2 to check");
    EXPECT_EQ(list[5].detail, "Advice only. No tagged paragraph passed these length and "
                              "readability limits. Untagged text is not read.");

    // One invisible run over an image now covers both hidden lines, with "More" matching "more"
    // regardless of case. Both are taken for OCR text and counted in the sentence instead of being
    // flagged.
    report.facts = AdvisoryFacts{{}, {}, {{1, true, "Scanned words more scanned words"}}, ""};
    report.linksReason.reset();
    // The statement about the main language counts as one item to check by itself, with the list
    // before it empty.
    report.language = {{}, "de", "Most of this document reads as German.", 4};
    list = findingsOf(report);
    EXPECT_EQ(list[1].detail, Advisories::nothingFlagged);
    EXPECT_EQ(list[2].stateLabel(), "Nothing flagged");
    EXPECT_EQ(list[3].detail, "Most of this document reads as German.");
    EXPECT_EQ(list[3].stateLabel(), "1 to check");
    EXPECT_EQ(list[4].detail, std::string(Advisories::nothingFlagged) +
                                  " 2 lines of OCR text over a scan left out.");
    EXPECT_EQ(list[4].stateLabel(), "Nothing flagged");
    // With one line left, the sentence must switch to the singular.
    report.hiddenLines.pop_back();
    EXPECT_EQ(findingsOf(report)[4].detail, std::string(Advisories::nothingFlagged) +
                                                " 1 line of OCR text over a scan left out.");

    // A reason inside the facts marks them as incomplete, so it is shown even though the record is
    // present and its colour lists are empty.
    report.facts->reason = "The engine stopped early.";
    EXPECT_EQ(findingsOf(report)[2].detail, "The engine stopped early. Check color use by eye.");
    // The reason wins over the OCR count: a check that did not finish must not say that nothing
    // was flagged.
    report.hiddenReason = "The rendered check could not complete, so hidden text was not listed.";
    EXPECT_EQ(findingsOf(report)[4].stateLabel(), "Not available");
}

TEST(AdvisoryScan, ComposesChecksAndKeepsFailuresApart) {
    auto inspection = taggedWith({{"l", "Link", {linkMark(1, "9 0 R", "click here")}}}, 2);
    inspection.sha256 = "feed";
    const QuietRecognizer recognizer;
    // Returns a factory, because scan() opens its pages itself. Each call builds a fresh set, so a
    // change made for one scan does not reach the next.
    const auto opener = [](std::function<void(test::FakeContrastPages&)> change = {}) {
        return [change] {
            auto pages = std::make_unique<test::FakeContrastPages>(linkPages());
            pages->pageLines = {{{"ghost", {0, 0, 10, 10}, 12, false}}, {}};
            pages->bitmaps[0] = test::whiteBitmap(10, 10);
            if (change) {
                change(*pages);
            }
            return std::unique_ptr<ContrastPages>(std::move(pages));
        };
    };
    const auto report = AdvisoryScanner::scan(opener(), inspection, {}, std::nullopt,
                                              "No facts here.", recognizer, never);
    EXPECT_EQ(report.sourceSHA256, "feed");
    // With no facts but a reason, the report holds a record carrying only that reason. With
    // neither, as in the next scan, its facts are absent.
    EXPECT_EQ(report.facts->reason, "No facts here.");
    ASSERT_EQ(report.links.size(), 1u);
    EXPECT_EQ(report.hiddenLines, (std::vector<HiddenLine>{{"1:0", 1, "ghost"}}));
    EXPECT_FALSE(report.hiddenTruncated);
    EXPECT_TRUE(report.language.note);

    const auto noFacts = AdvisoryScanner::scan(opener(), inspection, {}, std::nullopt, std::nullopt,
                                               recognizer, never);
    EXPECT_FALSE(noFacts.facts);

    // Removing the bitmaps makes only the rendered check fail. The scan still returns, with the
    // failure as hiddenReason. Facts that were given are kept as they are, and the reason beside
    // them is not used.
    const auto broken =
        AdvisoryScanner::scan(opener([](auto& pages) { pages.bitmaps.clear(); }), inspection, {},
                              AdvisoryFacts{}, "ignored", recognizer, never);
    EXPECT_EQ(broken.facts, AdvisoryFacts{});
    EXPECT_EQ(broken.hiddenReason,
              "The rendered check could not complete, so hidden text was not listed.");

    // This stays set for the scans below. The link check is skipped, and its reason is the
    // inspection's sentence with the consequence added.
    inspection.marksReason = "Marked content could not be read.";
    const auto unmarked = AdvisoryScanner::scan(opener(), inspection, {}, std::nullopt,
                                                std::nullopt, recognizer, never);
    EXPECT_EQ(unmarked.linksReason, "Marked content could not be read. Link text was not checked.");
    EXPECT_TRUE(unmarked.links.empty());

    // Cancellation must leave the scan as an exception; recorded as a reason, it would look like a
    // finished report.
    EXPECT_THROW(AdvisoryScanner::scan(opener(), inspection, {}, std::nullopt, std::nullopt,
                                       recognizer, [] { return true; }),
                 CancellationError);
    // The return type is spelled out because the body only throws, and the deduced type would be
    // void.
    const auto unreadable = []() -> std::unique_ptr<ContrastPages> {
        throw LocalError("This PDF could not be read for contrast checking.");
    };
    // Without pages there is nothing to scan, so failing to open them ends the whole scan, and the
    // opener's own sentence is replaced by the scanner's.
    EXPECT_EQ(test::sentenceOf([&] {
                  AdvisoryScanner::scan(unreadable, inspection, {}, std::nullopt, std::nullopt,
                                        recognizer, never);
              }),
              AdvisoryScanner::unreadableMessage);
}

} // namespace
} // namespace pelorin
