/*
 * Checks three steps of batch remediation: the one-line outcome built from validation evidence and
 * counts, the rule that calls a PDF a scan when enough pages lack text, and the drafting of color
 * edits from contrast issues. The first two run tables of named cases and print the name of a
 * failing row, so one mismatch does not hide the others. Evidence, PDFs and reports are all built
 * in memory by the small helpers ahead of each test.
 */
#include "core/batch/BatchRemediation.h"
#include "core/model/PDFInspection.h"

#include "core/checks/ContrastAudit.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

// ---- Outcome line ----------------------------------------------------------------------------

const std::string complete(ValidationEvidence::executionComplete);

// Evidence with a machine result of `status` (none when absent) and the execution status.
ValidationEvidence machine(std::optional<std::string> status, std::string execution = complete) {
    ValidationEvidence evidence;
    // Without a status the machine result stays unset, which the outcome line must treat like a
    // failure: "Saved with findings", even though nothing was found.
    if (status)
        evidence.machine = MachineValidation{*status, "PDF/UA-1", {}, "", ""};
    evidence.executionStatus = std::move(execution);
    return evidence;
}

// A machine pass with PDF/A evidence of a source that claimed PDF/A-2B.
ValidationEvidence pdfa(std::string status, std::optional<std::string> profile, bool claimLost) {
    // The machine result is fixed at a pass, so the rows built on this differ only in their PDF/A
    // piece.
    ValidationEvidence evidence = machine("pass");
    PDFAEvidence result;
    result.status = std::move(status);
    result.profile = std::move(profile);
    result.sourceClaim = PDFAClaim{2, "b", "2b", "PDF/A-2B", true};
    // A lost claim is shown by leaving the output claim unset. It outweighs the validator: status
    // "pass" with a lost claim still reads "PDF/A claim not confirmed".
    if (!claimLost)
        result.outputClaim = result.sourceClaim;
    evidence.pdfa = result;
    return evidence;
}

// Input for one outcome line, where absent and zero mean different things. An absent proposedTags
// or draftLines leaves its piece out, while 0 prints one: "no tags could be proposed" or "OCR
// draft with 0 lines to review". The color piece is left out only when both plain counts are 0, so
// {0, 3} still says "0 color fixes drafted".
struct Counts {
    std::int64_t colorFixes = 0;
    std::int64_t unfixedLines = 0;
    std::optional<std::int64_t> proposedTags;
    std::optional<std::int64_t> draftLines;
};

TEST(BatchRemediation, StatusLinePieces) {
    const std::string last = " \u00B7 human review required";
    // The pieces keep a fixed order: machine result, colors, tags, OCR, PDF/A, then the call for
    // human review, which ends each line. "Machine checks passed" needs both the exact status
    // "pass" and the exact completed execution value, so "PASS" or another execution status falls
    // back to "Saved with findings".
    const struct {
        const char* name;
        ValidationEvidence evidence;
        Counts counts;
        std::string expected;
    } cases[] = {
        {"machine pass alone", machine("pass"), Counts(), "Machine checks passed" + last},
        {"no machine result", machine({}, "error"), Counts(), "Saved with findings" + last},
        {"machine fail", machine("fail"), Counts(), "Saved with findings" + last},
        {"machine status compared exactly", machine("PASS"), Counts(),
         "Saved with findings" + last},
        {"pass with another execution status", machine("pass", "completed"), Counts(),
         "Saved with findings" + last},
        {"lines left, no fix drafted", machine("pass"), Counts{0, 3, {}, {}},
         "Machine checks passed \u00B7 0 color fixes drafted, 3 lines need a manual fix" + last},
        {"findings, fixes and a failed proposal", machine("fail"), Counts{2, 1, 0, {}},
         "Saved with findings \u00B7 2 color fixes drafted, 1 line needs a manual fix \u00B7 no "
         "tags could be proposed" +
             last},
        {"negative proposal", machine("pass"), Counts{0, 0, -4, {}},
         "Machine checks passed \u00B7 no tags could be proposed" + last},
        {"one of each, in the singular", machine("pass"), Counts{1, 1, 1, 1},
         "Machine checks passed \u00B7 1 color fix drafted, 1 line needs a manual fix \u00B7 1 "
         "tag proposed as a draft, not reviewed \u00B7 OCR draft with 1 line to review, no text "
         "layer written" +
             last},
        {"recognition of no lines", machine("pass"), Counts{0, 0, {}, 0},
         "Machine checks passed \u00B7 OCR draft with 0 lines to review, no text layer written" +
             last},
        {"PDF/A pass with profile", pdfa("pass", "PDF/A-2B", false), Counts(),
         "Machine checks passed \u00B7 PDF/A-2B validator pass" + last},
        {"PDF/A pass without profile", pdfa("pass", std::nullopt, false), Counts(),
         "Machine checks passed \u00B7 PDF/A validator pass" + last},
        {"PDF/A pass with a lost claim", pdfa("pass", "PDF/A-2B", true), Counts(),
         "Machine checks passed \u00B7 PDF/A claim not confirmed, see report" + last},
        {"PDF/A fail", pdfa("fail", "PDF/A-2B", false), Counts(),
         "Machine checks passed \u00B7 PDF/A claim not confirmed, see report" + last},
        {"every piece in order", pdfa("unsupported", std::nullopt, false), Counts{4, 0, 12, 30},
         "Machine checks passed \u00B7 4 color fixes drafted, 0 lines need a manual fix \u00B7 12 "
         "tags proposed as a draft, not reviewed \u00B7 OCR draft with 30 lines to review, no "
         "text layer written \u00B7 PDF/A claim not confirmed, see report" +
             last},
    };
    for (const auto& row : cases) {
        const Counts& c = row.counts;
        // The counts come in two pairs of the same type, so swapped arguments would still compile.
        // Rows with unequal numbers, such as 2 fixes with 1 line or 12 tags with 30 OCR lines,
        // would show the swap.
        EXPECT_EQ(BatchRemediation::status(row.evidence, c.colorFixes, c.unfixedLines,
                                           c.proposedTags, c.draftLines),
                  row.expected)
            << row.name;
    }
}

// ---- Scan rule --------------------------------------------------------------------------------

// One page per letter: 'T' shows a line of text, 'E' is empty, 'W' shows only white space over
// two lines (spaces and a tab, so the page text holds a line feed too).
SharedBytes pagesOf(std::string_view kinds) {
    test::FixtureDocument document;
    // An 'E' matches neither branch and so adds a page with empty content. An empty string adds no
    // page at all, which gives the case of a document without pages.
    for (const char kind : kinds) {
        test::ContentStream content;
        if (kind == 'T')
            content.text(72, 780, 12, "Quarterly garden report");
        if (kind == 'W')
            content.text(72, 780, 12, "    ").text(72, 700, 12, " \t ");
        document.addPage(content);
    }
    return SharedBytes(document.bytes());
}

// Each expected pair holds the pages without text, then all pages. Half is enough for a scan: 1 of
// 2 counts, 1 of 3 does not. Zero pages must be excluded separately, since 0 of 0 would also meet
// "at least half". Bytes that cannot be read as a PDF give {0, 0} rather than an exception.
TEST(BatchRemediation, ScanRuleCountsPagesWithoutText) {
    const struct {
        const char* name;
        SharedBytes pdf;
        BatchRemediation::ScannedPages expected;
        bool scan;
    } cases[] = {
        {"half without text is a scan", pagesOf("TE"), {1, 2}, true},
        {"a third without text is not", pagesOf("TET"), {1, 3}, false},
        {"white space counts as no text", pagesOf("WT"), {1, 2}, true},
        {"all text", pagesOf("TT"), {0, 2}, false},
        {"all empty", pagesOf("EEE"), {3, 3}, true},
        {"no pages", pagesOf(""), {0, 0}, false},
        {"not a PDF", SharedBytes(Bytes{'%', 'P', 'D', 'F', '-', 'x', 0, 1, 2}), {0, 0}, false},
        {"no bytes", SharedBytes(), {0, 0}, false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(BatchRemediation::scannedPages(row.pdf), row.expected) << row.name;
        EXPECT_EQ(BatchRemediation::isScan(row.pdf), row.scan) << row.name;
    }
}

// ---- Contrast edits ---------------------------------------------------------------------------

ContrastIssue issue(std::string id, std::string foreground, double required) {
    // The ratio of 2.8 lies below both limits used here, 3.0 and 4.5, so each issue is a real
    // failure. The last field is true only for the lower limit, which WCAG allows for large text.
    return {std::move(id), 1,   "Pale text", std::move(foreground),
            "#FFFFFF",     2.8, required,    required < 4.5};
}

TEST(BatchRemediation, ContrastEditsCountLinesWithoutAnInstructionOfTheirOwn) {
    // The number in braces is the page where the color paints. c2 has the red that the third issue
    // needs, but on page 2, so a match has to compare page and color together.
    const std::vector<PDFColorInstruction> colors = {
        {"c1", {1}, "Fill", "DeviceGray", "#999999", true, std::nullopt},
        {"c2", {2}, "Fill", "DeviceGray", "#FF0000", true, std::nullopt},
    };
    // Two lines share c1: the demanding one wins the instruction, and the other still counts as
    // matched. The red line is on page 1, where no red instruction paints.
    ContrastReport report;
    report.issues = {issue("1:0", "#999999", 3.0), issue("1:1", "#999999", 4.5),
                     issue("1:2", "#FF0000", 4.5)};

    const auto drafted = BatchRemediation::contrastEdits(report, colors);

    // The result must equal the fix for the 4.5 issue alone. An edit that only reached 3.0 would
    // leave the second line that shares c1 below its limit.
    EXPECT_EQ(drafted.edits, ContrastAudit::fix({report.issues[1]}, colors));
    ASSERT_EQ(drafted.edits.size(), 1u);
    EXPECT_EQ(drafted.edits[0].id, "c1");
    // Three issues give one edit and one unmatched line. Issue 1:0 got no edit of its own, yet c1
    // covers it, so only the red 1:2 remains.
    EXPECT_EQ(drafted.unmatched, 1);

    const auto none = BatchRemediation::contrastEdits(ContrastReport(), colors);
    EXPECT_TRUE(none.edits.empty());
    EXPECT_EQ(none.unmatched, 0);
}

} // namespace
} // namespace pelorin
