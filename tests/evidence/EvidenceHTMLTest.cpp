/*
 * Checks the HTML page rendered from validation evidence. Two pages, one with much of the evidence
 * filled in and one with little, are compared with stored golden pages, so a change to the markup
 * or wording has to be made in those files too. The other tests render smaller or altered evidence
 * and search the page for single pieces: escaping, the ready title, the page listing, and evidence
 * that belongs to another output. fullEvidence() and minimalEvidence() build fresh evidence for
 * each call, so a test may edit what it gets.
 */
#include "core/evidence/EvidenceHTML.h"

#include "core/evidence/HTMLText.h"
#include "core/model/ElapsedWorkReport.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pelorin {
namespace {

using test::check;
using test::review;

std::string golden(const std::string& name) {
    // Binary mode keeps line ends as stored; text mode could translate them on some platforms and
    // break the byte comparison. A file that cannot be opened gives an empty text, so the
    // comparison with a rendered page fails.
    std::ifstream file(test::testSourceFolder() / "golden" / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The full fixture: every section, non-ASCII text, records of an earlier output beside the
// current ones, and texts holding every character that escaping replaces.
ValidationEvidence fullEvidence() {
    ValidationEvidence evidence = test::cleanEvidence();
    evidence.validatorVersion = "Pelorin PDF Validator 0.1.0 / PDF/UA-2";
    evidence.executionMessage = "Validator finished; see notes & <details>.";
    evidence.machine->status = "fail";
    evidence.machine->failedRules = {
        {std::nullopt, "ISO 14289-2:2024", "8.2", "1", "Content isn't tagged \"properly\""}};
    test::editInspection(evidence, [](PDFInspection& i) {
        i.pdfVersion = "2.0";
        i.checks = {
            check("title", "Document title & <meta>", "pass", "Titre \xC2\xAB Rapport \xC2\xBB"),
            check("lang", "Language", "fail", "No language")};
    });
    // Set against the output's checks above, title goes from "fail" to "pass" while lang stays at
    // "fail", so exactly one check has changed.
    evidence.sourceChecks = std::vector<Finding>{check("title", "Old title", "fail"),
                                                 check("lang", "Language", "fail")};
    PDFAClaim claim;
    claim.label = "PDF/A-2b";
    evidence.pdfa =
        PDFAEvidence{test::outputHash,
                     claim,
                     claim,
                     "PDF/A-2b",
                     "fail",
                     3,
                     {{"6.2.2", "Output intent missing"}, {"6.3.4", "Font 'Arial' not embedded"}},
                     "Pelorin PDF Validator 0.1.0"};
    ContrastEvidence contrast;
    contrast.outputSHA256 = test::outputHash;
    contrast.status = "measured";
    contrast.detail = "Text measured on the rendered pages.";
    // The counts are set by hand and need not agree with the list: 3 lines are counted as failing
    // while two are listed further down.
    contrast.measuredLines = 350;
    contrast.failingLines = 3;
    contrast.complexBackgroundLines = 2;
    contrast.hiddenLines = 1;
    contrast.pagesWithoutText = 1;
    contrast.truncated = true;
    contrast.sourceFailingLines = 5;
    contrast.failing = {{2, "#777777", "#FFFFFF", 4.5, 4.5}, {3, "#AAAAAA", "#FFFFFF", 2.326, 3}};
    evidence.contrast = contrast;
    evidence.appearanceComparison =
        AppearanceComparison{test::sourceHash,
                             test::outputHash,
                             "changed",
                             "Local rendering.",
                             {{1, 0, 1000, false}, {2, 12, 1000, false}, {3, 0, 1000, true}}};
    // WCAG-1.1.1 has two records for this output, a fail and then a pass, and the pass is the
    // current one. WCAG-1.4.3 has a record for the earlier output only, so it says nothing about
    // this one.
    evidence.reviews = {
        review("WCAG-1.1.1", "fail", test::outputHash, "First look."),
        review("WCAG-1.1.1", "pass", test::outputHash, "Alt text \"ok\"\nSecond line",
               "Zo\xC3\xAB O'Neil"),
        review("WCAG-1.4.3", "pass", test::earlierHash),
        review("PDF-TABLES", "not-applicable", test::outputHash, "No tables at all."),
    };
    AgentObservation observation{Uuid::random(), Date(757389600),  "Helper <bot>",
                                 "WCAG-1.1.1",   test::outputHash, "Images & alt look fine."};
    // The copy for the earlier output is placed before the current observation, as with the
    // sign-offs below. Code that simply took the first entry would show the wrong one.
    AgentObservation other = observation;
    other.outputSHA256 = test::earlierHash;
    other.notes = "About the earlier file.";
    evidence.agentObservations = std::vector<AgentObservation>{other, observation};
    const ReviewerSignOff signOff{Uuid::random(),      test::outputHash,
                                  "Zo\xC3\xAB O'Neil", "Auditor",
                                  "Looked at <all>.",  std::string(ReviewerSignOff::statementText),
                                  Date(757393200)};
    ReviewerSignOff earlier = signOff;
    earlier.outputSHA256 = test::earlierHash;
    earlier.reviewer = "Earlier";
    evidence.signOffs = std::vector<ReviewerSignOff>{earlier, signOff};
    return evidence;
}

ValidationEvidence minimalEvidence() {
    // The optional parts that cleanEvidence() leaves empty stay empty, and the machine result is
    // removed as well, so the page has to cope with their absence.
    ValidationEvidence evidence = test::cleanEvidence();
    evidence.machine.reset();
    evidence.executionStatus = "error";
    return evidence;
}

TEST(EvidenceHTML, FullPageMatchesItsGoldenPageByteForByte) {
    const ElapsedWorkReport work{3725, 90, 28, std::string(ElapsedWorkReport::baselineStatement)};
    const std::string page = EvidenceHTML::render(fullEvidence(), work);
    EXPECT_EQ(page, golden("evidence-full.html"));
    // The second call builds the evidence again with new random ids. Equal pages therefore show
    // that the ids do not reach the page, which a stored golden page depends on.
    EXPECT_EQ(EvidenceHTML::render(fullEvidence(), work), page);
    EXPECT_TRUE(page.ends_with("</main></body></html>"));
}

TEST(EvidenceHTML, MinimalPageMatchesItsGoldenPageByteForByte) {
    EXPECT_EQ(EvidenceHTML::render(minimalEvidence(), std::nullopt),
              golden("evidence-minimal.html"));
}

TEST(EvidenceHTML, EscapesTheFiveCharactersAmpersandFirst) {
    struct Case {
        const char* input;
        const char* escaped;
    };
    // The order of replacement matters: if the ampersand came last, "<b>" would first become
    // "&lt;b&gt;" and then "&amp;lt;b&amp;gt;". Text that already looks escaped is escaped again,
    // so "&lt;" is shown to the reader as typed. Line feeds and non-ASCII bytes pass through
    // unchanged.
    const Case cases[] = {
        {"a & <b> c", "a &amp; &lt;b&gt; c"},
        {"&lt;", "&amp;lt;"},
        {"it's \"so\"", "it&#39;s &quot;so&quot;"},
        {"line\nfeed \xC2\xB7", "line\nfeed \xC2\xB7"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTMLText::escape(c.input), c.escaped) << c.input;
    // Only the line feed turns into a break; a carriage return before it stays in the text.
    EXPECT_EQ(HTMLText::escapeLines("a\n<b>\r\n"), "a<br>&lt;b&gt;\r<br>");
}

TEST(EvidenceHTML, ShowsTheReadyTitleWhenTheGateIsReady) {
    ValidationEvidence evidence = test::cleanEvidence();
    // The clean evidence already has a machine pass, so passing reviews for the whole catalogue
    // are the one thing the gate still needs.
    test::reviewAll(evidence, "pass");
    EXPECT_NE(EvidenceHTML::render(evidence, std::nullopt)
                  .find("<p><strong>Recorded checks complete \xC2\xB7 expert sign-off "
                        "needed.</strong>"),
              std::string::npos);
}

// Renders a comparison in which the first `changed` pages have 5 changed pixels and the rest none,
// and returns just that section. The cut keeps rows of other tables out of the counts made on the
// result.
std::string appearanceListing(std::int64_t pages, std::int64_t changed) {
    ValidationEvidence evidence = test::cleanEvidence();
    AppearanceComparison comparison{test::sourceHash, test::outputHash, "changed", "d", {}};
    for (std::int64_t page = 1; page <= pages; ++page)
        comparison.pages.push_back({page, page <= changed ? 5 : 0, 100, false});
    evidence.appearanceComparison = comparison;
    const std::string page = EvidenceHTML::render(evidence, std::nullopt);
    // If the heading were not found, start would be npos and substr would throw, so the test would
    // fail instead of searching the wrong text.
    const std::size_t start = page.find("<h2>Appearance comparison</h2>");
    return page.substr(start, page.find("<h2>Human review", start) - start);
}

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t found = 0;
    // The search resumes one character after the last hit, so overlapping hits would count too.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++found;
    return found;
}

TEST(EvidenceHTML, ListsEveryPageUpToOneHundredThenOnlyChangedOnes) {
    struct Case {
        std::int64_t pages;
        std::int64_t changed;
        std::size_t rows;
        bool onlyThose;
    };
    // At 100 pages the unchanged ones are listed as well. With 101 pages and 3 changed, only 3
    // rows appear, along with the sentence saying so. If all 101 changed, nothing is left out and
    // the sentence is dropped; if none changed, there are no rows but the sentence stays.
    const Case cases[] = {
        {100, 0, 100, false}, {101, 3, 3, true}, {101, 101, 101, false}, {101, 0, 0, true}};
    for (const Case& c : cases) {
        const std::string section = appearanceListing(c.pages, c.changed);
        EXPECT_EQ(occurrences(section, "<tr><th scope='row'>Page "), c.rows) << c.pages;
        EXPECT_EQ(section.find(" Only those pages are listed.") != std::string::npos, c.onlyThose)
            << c.pages << " " << c.changed;
        EXPECT_NE(section.find("<p>" + std::to_string(c.changed) + " of " +
                               std::to_string(c.pages) + " pages differ"),
                  std::string::npos);
    }
}

TEST(EvidenceHTML, EvidenceOfAnotherOutputIsShownAsNotRecorded) {
    ValidationEvidence evidence = fullEvidence();
    // The three records are complete and differ from usable ones only in the hash, so it is the
    // hash alone that keeps them off the page.
    evidence.pdfa->outputSHA256 = test::earlierHash;
    evidence.contrast->outputSHA256 = test::earlierHash;
    evidence.appearanceComparison->outputSHA256 = test::earlierHash;
    const std::string page = EvidenceHTML::render(evidence, std::nullopt);
    // The sections react differently: PDF/A disappears with its heading, while contrast and
    // appearance keep theirs and say that nothing was recorded. The 12 changed pixels of the
    // foreign comparison must not show, hence "0 of 0 pages".
    EXPECT_EQ(page.find("<h2>PDF/A</h2>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Contrast</h2><p>No contrast measurement was recorded for this "
                        "output.</p>\n<h2>Appearance comparison</h2><p>not-run: No appearance "
                        "comparison was recorded for this output.</p>\n<p>0 of 0 pages differ "
                        "from the original at this resolution.</p>\n"),
              std::string::npos);
}

TEST(EvidenceHTML, UnmeasuredContrastShowsOnlyItsReason) {
    ValidationEvidence evidence = test::cleanEvidence();
    evidence.contrast =
        ContrastEvidence::unavailable("Could not render <page 2>.", test::outputHash);
    // The searched text ends with the start of the next heading, which proves that no counts or
    // table follow the reason. The reason itself is escaped.
    EXPECT_NE(EvidenceHTML::render(evidence, std::nullopt)
                  .find("\n<h2>Contrast</h2><p>Could not render &lt;page 2&gt;.</p>\n<h2>"),
              std::string::npos);
}

} // namespace
} // namespace pelorin
