/*
 * Turns page texts, contrast reports and validation evidence into the counts and wording of a
 * batch run. The scan decision builds on the page counts: the document is opened once, its pages
 * are read in turn, and the totals are then compared. Colour drafting and the outcome line are
 * separate paths, and no state is kept between calls.
 */
#include "core/batch/BatchRemediation.h"

#include "core/base/Text.h"
#include "core/checks/ContrastAudit.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageText.h"

#include <memory>
#include <string_view>

namespace pelorin::BatchRemediation {

namespace {

// A page whose content cannot be read shows no text a reader could use.
bool pageHasText(PDFDocument& document, std::size_t pageIndex) {
    try {
        return !Text::trim(PageText::whole(document, pageIndex)).empty();
    } catch (const PDFError&) {
        return false;
    }
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string line;
    for (const auto& piece : pieces) {
        if (!line.empty())
            line += " \u00B7 ";
        line += piece;
    }
    return line;
}

} // namespace

ScannedPages scannedPages(const SharedBytes& pdf) {
    std::unique_ptr<PDFDocument> document;
    try {
        document = std::make_unique<PDFDocument>(pdf);
    } catch (const PDFError&) {
        return {};
    }
    ScannedPages counted;
    counted.total = static_cast<std::int64_t>(document->pageCount());
    for (std::size_t index = 0; index < document->pageCount(); ++index) {
        if (!pageHasText(*document, index))
            ++counted.withoutText;
    }
    return counted;
}

bool isScan(const SharedBytes& pdf) {
    const ScannedPages pages = scannedPages(pdf);
    // The count is doubled rather than the total halved, so odd totals need no rounding: of 3
    // pages, 2 without text give 4 >= 3, a scan, while 1 gives 2 >= 3, not a scan. The first test
    // is needed because a file that did not open counts as 0 of 0, and 0 >= 0 would hold.
    return pages.total >= 1 && 2 * pages.withoutText >= pages.total;
}

DraftedColors contrastEdits(const ContrastReport& report,
                            const std::vector<PDFColorInstruction>& colors) {
    DraftedColors drafted;
    drafted.edits = ContrastAudit::fix(report.issues, colors);
    for (const auto& issue : report.issues) {
        // Trying each issue alone removes its rivals for the same instruction, so this count
        // cannot be derived from the number of edits drafted together above.
        if (ContrastAudit::fix({issue}, colors).empty())
            ++drafted.unmatched;
    }
    return drafted;
}

std::string status(const ValidationEvidence& evidence, std::int64_t colorFixes,
                   std::int64_t unfixedLines, std::optional<std::int64_t> proposedTags,
                   std::optional<std::int64_t> draftLines) {
    std::vector<std::string> pieces;
    // A missing machine result, or a "pass" from a run that did not complete, is worded as saved
    // with findings.
    const bool machinePass = evidence.machine && evidence.machine->status == "pass" &&
                             evidence.executionStatus == ValidationEvidence::executionComplete;
    pieces.emplace_back(machinePass ? "Machine checks passed" : "Saved with findings");
    // Both counts are written as soon as either is above zero: 2 and 0 give "2 color fixes
    // drafted, 0 lines need a manual fix".
    if (colorFixes > 0 || unfixedLines > 0) {
        pieces.push_back(Text::counted(colorFixes, "color fix", "color fixes") + " drafted, " +
                         Text::counted(unfixedLines, "line needs", "lines need") + " a manual fix");
    }
    if (proposedTags) {
        // A proposal that found nothing still adds a piece, unlike one that was not attempted.
        pieces.push_back(*proposedTags < 1 ? std::string("no tags could be proposed")
                                           : Text::counted(*proposedTags, "tag", "tags") +
                                                 " proposed as a draft, not reviewed");
    }
    if (draftLines) {
        pieces.push_back("OCR draft with " + Text::counted(*draftLines, "line", "lines") +
                         " to review, no text layer written");
    }
    if (evidence.pdfa) {
        pieces.push_back(evidence.pdfa->passed()
                             ? evidence.pdfa->profile.value_or("PDF/A") + " validator pass"
                             : std::string("PDF/A claim not confirmed, see report"));
    }
    pieces.emplace_back("human review required");
    return joined(pieces);
}

} // namespace pelorin::BatchRemediation
