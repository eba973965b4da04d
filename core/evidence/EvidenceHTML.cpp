/*
 * Builds the report page as one string. Each section helper takes the evidence and returns a
 * finished HTML fragment, and the last function joins the fragments in a fixed order between an
 * opening and a closing constant. The helpers share no state, but the order matters at both ends,
 * where one piece opens elements that another closes. Text from the evidence is escaped at the
 * point where it is put between tags. Sections on contrast, PDF/A, appearance and agent notes
 * first compare the stored output hash with that of the evidence, so results for another file do
 * not show up as results for this one.
 */
#include "core/evidence/EvidenceHTML.h"

#include "core/base/Text.h"
#include "core/evidence/HTMLText.h"
#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/ActiveWork.h"
#include "core/model/PDFInspection.h"

#include <charconv>
#include <cstddef>

namespace pelorin::EvidenceHTML {
namespace {

using HTMLText::escape;

// Comparisons of more pages than this list only the changed ones.
constexpr std::size_t pagesListedInFull = 100;

// Ends inside an open strong element, which summary() closes after the gate title, so nothing may
// come between the two. The policy permits inline styles only: a script, image or web font added
// to a section would be blocked by the browser.
constexpr std::string_view head =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
    "content=\"width=device-width\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
    "'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n"
    "<title>Pelorin: local accessibility report</title>\n"
    "<style>body{max-width:960px;margin:48px auto;padding:0 24px;font:17px/1.6 "
    "system-ui,sans-serif;color:#15201c;background:#f6f6f0}h1{line-height:1.2}table{width:100%;"
    "border-collapse:collapse}th,td{padding:12px;text-align:left;border-bottom:1px solid "
    "#59645f;vertical-align:top}code{overflow-wrap:anywhere}dt{font-weight:700}dd{margin:0 0 "
    "16px}li{margin:12px 0}</style></head><body>\n"
    "<main><p>Pelorin</p><h1>Accessibility report</h1>\n<p><strong>";

// Closes the main, body and html elements opened in head, so it has to come last. The references
// are plain links, which load nothing until a reader follows them.
constexpr std::string_view scope =
    "\n<h2>Assessment scope</h2><p>Machine validation targets the PDF version shown above. WCAG, "
    "PDF/UA, Section 508, EN 301 549 and other requirements have distinct scopes. This report "
    "does not make a legal conformance claim, cover an entire document collection, or replace "
    "testing by qualified reviewers.</p>\n<p>References: <a "
    "href=\"https://www.w3.org/TR/WCAG22/\">WCAG 2.2</a>, <a "
    "href=\"https://www.w3.org/TR/wcag2ict-22/\">WCAG2ICT</a>, <a "
    "href=\"https://pdfa.org/resource/the-matterhorn-protocol/\">Matterhorn Protocol</a>.</p>\n"
    "</main></body></html>";

// Yields only digits and perhaps a minus sign, so callers insert the result without escaping.
std::string number(std::int64_t value) {
    return std::to_string(value);
}

std::string count(std::size_t value) {
    return std::to_string(value);
}

// Keeps a missing count apart from a real 0, which would read as a clean result.
std::string orNotRecorded(const std::optional<std::int64_t>& value) {
    return value ? number(*value) : "Not recorded";
}

// A ratio with a fixed number of decimals, independent of the locale.
std::string ratio(double value, int decimals) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating null, so the text has to end at written.ptr. A value of 4.5
    // with 2 decimals gives "4.50:1".
    return std::string(buffer, written.ptr) + ":1";
}

std::string date(Date value) {
    return escape(value.iso8601());
}

// The source count and the validator count may be missing and then read "Not recorded", while the
// count for the output is a plain number that is always printed.
std::string before(const ValidationEvidence& evidence) {
    const IssueSummary summary = evidence.issueSummary();
    std::string html = "<h2>Before and after</h2>\n<dl><dt>Failing local checks in the "
                       "source</dt><dd>" +
                       orNotRecorded(summary.beforeFailing) +
                       "</dd>\n<dt>Failing local checks in this output</dt><dd>" +
                       number(summary.afterFailing) +
                       "</dd>\n<dt>Independent validator rules failed in this output</dt><dd>" +
                       orNotRecorded(summary.machineFailedRules) + "</dd></dl>\n";
    // With no changes a sentence takes the place of the table, which would otherwise have a
    // heading and no rows.
    if (summary.changes.empty()) {
        html += "<p>No local check changed result between the source and this output.</p>";
    } else {
        std::string rows;
        // Cells are handed over as HTML, as the line breaks in reviewRow() show, so each text must
        // be escaped before it goes into the row.
        for (const IssueSummary::Change& change : summary.changes)
            rows +=
                HTMLText::row(escape(change.title), {escape(change.before), escape(change.after)});
        html += HTMLText::table("Local checks whose result changed",
                                {"Check", "Source", "Checked output"}, rows);
    }
    return html + "<p>The validator runs on the output only, so it has no source count. A lower "
                  "count is not evidence of accessibility.</p>";
}

std::string inspection(const ValidationEvidence& evidence) {
    std::string rows;
    for (const Finding& check : evidence.inspection->checks)
        rows += HTMLText::row(escape(check.title), {escape(check.status), escape(check.detail)});
    return "\n<h2>Local inspection</h2>\n" +
           HTMLText::table("Checks on the exact output file", {"Check", "Result", "Detail"}, rows);
}

// The list comes out empty both when no machine result exists and when no rule failed. summary()
// separates the two cases, as it prints "cannot-tell" for a missing result.
std::string validatorFindings(const ValidationEvidence& evidence) {
    std::string html = "\n<h2>Independent validator findings</h2><ul>";
    if (evidence.machine) {
        for (const ValidationRule& rule : evidence.machine->failedRules) {
            html += "<li><strong>" + escape(rule.specification) + " \u00B7 " + escape(rule.clause) +
                    "</strong>: " + escape(rule.description) + "</li>";
        }
    }
    return html + "</ul>\n";
}

std::string pdfa(const ValidationEvidence& evidence) {
    // A missing record and a record of another output both drop the section altogether, unlike
    // contrast() and appearance(), which print a sentence instead.
    if (!evidence.pdfa || evidence.pdfa->outputSHA256 != evidence.outputSHA256)
        return "";
    const PDFAEvidence& pdfa = *evidence.pdfa;
    // A document without a claim is a normal case and gets its own wording, for the source and the
    // output alike.
    const auto claim = [](const std::optional<PDFAClaim>& c) {
        return c ? escape(c->label) : std::string("No claim");
    };
    std::string html = "<h2>PDF/A</h2><p><strong>" + escape(pdfa.statement()) +
                       "</strong></p>\n<dl><dt>Claimed by the source</dt><dd>" +
                       claim(pdfa.sourceClaim) + "</dd>\n<dt>Claimed by this output</dt><dd>" +
                       claim(pdfa.outputClaim) + "</dd>\n<dt>Validator result</dt><dd>" +
                       escape(pdfa.status) + "</dd></dl>\n";
    if (!pdfa.rules.empty()) {
        html += "<ul>";
        for (const PDFAEvidence::Rule& rule : pdfa.rules)
            html += "<li><strong>" + escape(rule.clause) +
                    "</strong>: " + escape(rule.description) + "</li>";
        html += "</ul>";
    }
    // The stored rules can be fewer than the total: 20 rules with failedRules at 35 give "The
    // first 20 of 35". The size is cast to signed because a mixed comparison would turn a negative
    // total into a huge unsigned one.
    if (static_cast<std::int64_t>(pdfa.rules.size()) < pdfa.failedRules) {
        html += "<p>The first " + count(pdfa.rules.size()) + " of " + number(pdfa.failedRules) +
                " failed rules are listed.</p>";
    }
    return html + "<p>PDF/A concerns long-term preservation. A result here resolves no "
                  "accessibility review item.</p>";
}

// Call this only for a record whose status is "measured", as contrast() does. An unavailable
// record holds zeros, which would be printed here as if no line had failed.
std::string measuredContrast(const ContrastEvidence& contrast) {
    std::string html =
        "<h2>Contrast</h2><p>" + escape(contrast.detail) + "</p>\n<dl><dt>Lines measured</dt><dd>" +
        number(contrast.measuredLines) +
        (contrast.truncated ? " (measurement limit reached, so later text was not measured)" : "") +
        "</dd>\n<dt>Lines below the required ratio in this output</dt><dd>" +
        number(contrast.failingLines) +
        "</dd>\n<dt>Lines below the required ratio in the source</dt><dd>" +
        orNotRecorded(contrast.sourceFailingLines) +
        "</dd>\n<dt>Lines over images or gradients, for manual review</dt><dd>" +
        number(contrast.complexBackgroundLines) +
        "</dd>\n<dt>Pages without selectable text, not measured</dt><dd>" +
        number(contrast.pagesWithoutText) + "</dd></dl>\n";
    // ContrastEvidence::measured cuts the list at maximumLinesListed but keeps the full count, so
    // this note appears once more than 200 lines fail.
    if (static_cast<std::int64_t>(contrast.failing.size()) < contrast.failingLines) {
        html += "<p>The first " + count(contrast.failing.size()) + " of " +
                number(contrast.failingLines) + " failing lines are listed.</p>";
    }
    if (!contrast.failing.empty()) {
        std::string rows;
        for (const ContrastEvidence::Line& line : contrast.failing) {
            // The measured ratio gets two decimals so that near misses stay visible: 4.48 against
            // a required 4.5 prints as "4.48:1" and "4.5:1", while one decimal would round both to
            // 4.5.
            rows += HTMLText::row("Page " + number(line.page),
                                  {escape(line.foreground) + " on " + escape(line.background),
                                   ratio(line.ratio, 2), ratio(line.required, 1)});
        }
        html += HTMLText::table("Lines below their required ratio",
                                {"Page", "Colors", "Measured", "Required"}, rows);
    }
    return html;
}

std::string contrast(const ValidationEvidence& evidence) {
    // The hash is checked before the status, so even the failure reason of a measurement of
    // another output is not shown.
    if (!evidence.contrast || evidence.contrast->outputSHA256 != evidence.outputSHA256)
        return "<h2>Contrast</h2><p>No contrast measurement was recorded for this output.</p>";
    // Every status other than "measured" lands here, and the detail then holds the reason instead
    // of the scope text.
    if (evidence.contrast->status != "measured")
        return "<h2>Contrast</h2><p>" + escape(evidence.contrast->detail) + "</p>";
    return measuredContrast(*evidence.contrast);
}

// Geometry is tested first because a page can have changed geometry and no changed pixels. Testing
// the pixels first would label such a page "Identical rendered pixels".
std::string pageResult(const PageAppearanceChange& page) {
    if (page.geometryChanged)
        return "Geometry changed";
    return page.changedPixels > 0 ? "Visible changes" : "Identical rendered pixels";
}

// A comparison of another output is shown like none at all.
std::string appearance(const ValidationEvidence& evidence) {
    const bool current = evidence.appearanceComparison &&
                         evidence.appearanceComparison->outputSHA256 == evidence.outputSHA256;
    const AppearanceComparison comparison =
        current
            ? *evidence.appearanceComparison
            : AppearanceComparison{
                  "", "", "not-run", "No appearance comparison was recorded for this output.", {}};
    // 100 pages are still listed one by one; from 101 on, unchanged pages are skipped.
    const bool listAll = comparison.pages.size() <= pagesListedInFull;
    std::string rows;
    std::size_t listed = 0;
    for (const PageAppearanceChange& page : comparison.pages) {
        if (!listAll && !page.changed())
            continue;
        // Counts the rows really written, which decides the closing sentence. With 120 pages and 3
        // changed, listed is 3 and "Only those pages are listed." is added; with all 120 changed
        // nothing was left out, so the sentence is dropped.
        ++listed;
        rows += HTMLText::row("Page " + number(page.page),
                              {pageResult(page), number(page.changedPixels) + " of " +
                                                     number(page.totalPixels) + " pixels"});
    }
    return "\n<h2>Appearance comparison</h2><p>" + escape(comparison.status) + ": " +
           escape(comparison.detail) + "</p>\n<p>" + count(comparison.changedPages().size()) +
           " of " + count(comparison.pages.size()) +
           " pages differ from the original at this resolution." +
           (listed < comparison.pages.size() ? " Only those pages are listed." : "") + "</p>\n" +
           HTMLText::table("Original versus checked output", {"Page", "Result", "Pixels changed"},
                           rows);
}

// A criterion without a record still gets a row, with the guidance in the last column as the
// remaining work. The two line breaks give that cell the same three lines as a reviewer, method
// and date.
std::string reviewRow(const ReviewCriterion& criterion, const ReviewRecord* record) {
    if (record == nullptr) {
        return HTMLText::row(escape(criterion.title),
                             {"not-reviewed", "Not recorded<br><br>", escape(criterion.guidance)});
    }
    // The line breaks are added between texts that are already escaped. Escaping the joined cell
    // would show the tags as text.
    return HTMLText::row(escape(criterion.title),
                         {escape(record->status),
                          escape(record->reviewer) + "<br>" + escape(record->method) + "<br>" +
                              date(record->recordedAt),
                          escape(record->notes)});
}

// Walks the catalog and not the stored reviews, so a criterion nobody has looked at appears as
// "not-reviewed" instead of vanishing from the table.
std::string humanReview(const ValidationEvidence& evidence) {
    std::string rows;
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria)
        rows += reviewRow(criterion, evidence.currentReview(criterion.id));
    return "\n<h2>Human review and reader testing</h2>\n<p>These are reviewer assertions about the "
           "identified output, with recorded methods and scope. Applicability to non-web "
           "documents needs assessment using WCAG2ICT. A not-applicable result needs a reason; "
           "missing evidence never counts as a pass. Later PDF edits invalidate these "
           "results.</p>\n" +
           HTMLText::table(
               "All WCAG 2.2 A/AA considerations and additional PDF / reader checks",
               {"Criterion", "Result", "Reviewer, method and date", "Evidence or remaining work"},
               rows) +
           "\n";
}

// The remarks, then the reviewer and the date of the result, each only when present.
std::string vpatRemarks(const VPATRow& row) {
    // Starts from the reviewer, who may be absent. A date is then appended after a comma, or
    // stands alone when there is no reviewer.
    std::optional<std::string> byline = row.reviewer;
    if (row.recordedAt)
        byline = (byline ? *byline + ", " : "") + row.recordedAt->iso8601();
    // An empty reviewer name without a date would otherwise leave a line break with nothing after
    // it.
    const bool shown = byline && !byline->empty();
    return escape(row.remarks) + (shown ? "<br>" + escape(*byline) : "");
}

std::string vpat(const ValidationEvidence& evidence) {
    const std::vector<VPATRow> vpatRows = evidence.vpatRows();
    std::size_t recorded = 0;
    std::string rows;
    for (const VPATRow& row : vpatRows) {
        // Every wording other than exactly "Not Evaluated" counts as a recorded result. If the
        // text that vpatRows() uses for open rows changes, this comparison has to change with it,
        // or open rows would be counted as well.
        recorded += row.conformance != "Not Evaluated" ? 1 : 0;
        rows += HTMLText::row(escape(row.title),
                              {escape(row.level), escape(row.conformance), vpatRemarks(row)});
    }
    return "<h2>VPAT-style summary</h2><p>" + escape(EvidenceSummary::vpatScopeText) + "</p>\n<p>" +
           count(recorded) + " of " + count(vpatRows.size()) +
           " WCAG 2.2 A/AA criteria have a recorded human result for this output.</p>\n" +
           HTMLText::table("WCAG 2.2 A/AA, from recorded human review only",
                           {"Criterion", "Level", "Recorded result", "Remarks and reviewer"}, rows);
}

std::string signOffs(const ValidationEvidence& evidence) {
    const std::vector<ReviewerSignOff> current = evidence.currentSignOffs();
    // Without a sign-off the section still prints the output hash, so a reader knows which file is
    // waiting for one. Otherwise each entry prints the hash it was given for.
    if (current.empty()) {
        return "<h2>Reviewer sign-off</h2><p>No reviewer has signed off on this exact output. "
               "Output SHA-256: <code>" +
               escape(evidence.outputSHA256) + "</code></p>";
    }
    std::string html = "<h2>Reviewer sign-off</h2><p>A named person's assertion about this exact "
                       "file. Any change to the PDF produces a different SHA-256 and voids it. "
                       "It is not a certificate.</p><ul>";
    for (const ReviewerSignOff& signOff : current) {
        html += "<li><strong>" + escape(signOff.reviewer) + "</strong>, " + escape(signOff.role) +
                ", " + date(signOff.recordedAt) + "<p>" + escape(signOff.statement) + "</p><p>" +
                escape(signOff.notes) + "</p><p>Output SHA-256: <code>" +
                escape(signOff.outputSHA256) + "</code></p></li>";
    }
    return html + "</ul>";
}

// The one section fed from outside the evidence. Without a report it adds nothing, not even a
// heading.
std::string elapsed(const std::optional<ElapsedWorkReport>& report) {
    if (!report)
        return "";
    std::string html = "<h2>Elapsed working time</h2><dl><dt>Active working time</dt><dd>" +
                       escape(ActiveWork::formatted(report->activeSeconds)) + "</dd>";
    // The baseline and the difference are tested separately, so each line appears only when its
    // own value is present.
    if (report->baselineMinutes) {
        html += "<dt>Baseline supplied by the user</dt><dd>" + number(*report->baselineMinutes) +
                " min</dd>";
    }
    if (report->differenceMinutes) {
        html += "<dt>Baseline minus active time</dt><dd>" + number(*report->differenceMinutes) +
                " min</dd>";
    }
    return html + "</dl><p>" + escape(report->statement) + "</p>";
}

std::string agentObservations(const ValidationEvidence& evidence) {
    std::string html = "\n<h2>Agent observations</h2><p>These notes were supplied by an automated "
                       "client about this exact PDF. Client names are self-reported. They do "
                       "not resolve human or assistive-technology checks.</p><ul>";
    if (evidence.agentObservations) {
        for (const AgentObservation& observation : *evidence.agentObservations) {
            // Each note carries its own output hash, so the filter works note by note. The list
            // can therefore end up empty although notes are stored.
            if (observation.outputSHA256 != evidence.outputSHA256)
                continue;
            html += "<li><strong>" + escape(observation.criterionID) + "</strong> \u00B7 " +
                    escape(observation.client) + " \u00B7 " + date(observation.date) + "<p>" +
                    escape(observation.notes) + "</p></li>";
        }
    }
    return html + "</ul>";
}

std::string summary(const ValidationEvidence& evidence) {
    const ReviewGate gate = evidence.reviewGate();
    // Finishes the strong element that head left open. The gate title is inserted without
    // escaping, so it has to stay plain text with no markup characters.
    return std::string(gate.title()) +
           ".</strong> Automated checks and recorded assessments support expert review. This "
           "report does not certify accessibility or establish full conformance.</p>\n<dl><dt>"
           "Independent validation execution</dt><dd>" +
           escape(evidence.executionStatus) + "</dd>\n<dt>" + escape(evidence.validationTarget()) +
           " machine result</dt><dd>" +
           (evidence.machine ? escape(evidence.machine->status) : "cannot-tell") +
           "</dd>\n<dt>Review coverage</dt><dd>" + number(gate.completed) + " of " +
           count(ReviewCatalog::count) + " items resolved; " + number(gate.failed) + " recorded " +
           Text::plural(gate.failed, "failure", "failures") +
           ". Unreviewed, failed and uncertain items remain "
           "unresolved.</dd>\n<dt>Validator</dt><dd>" +
           escape(evidence.validatorVersion) + "</dd>\n<dt>Source SHA-256</dt><dd><code>" +
           escape(evidence.sourceSHA256) +
           "</code></dd>\n<dt>Checked output SHA-256</dt><dd><code>" +
           escape(evidence.outputSHA256) + "</code></dd>\n<dt>Generated</dt><dd>" +
           date(evidence.generatedAt) + "</dd></dl>\n<p>" +
           escape(evidence.executionMessage.value_or("")) + "</p>\n";
}

} // namespace

// Only the places of head, summary() and scope are forced by the markup; the sections between them
// are complete in themselves. The line feeds are part of the output, so moving one changes the
// bytes of every report.
std::string render(const ValidationEvidence& evidence,
                   const std::optional<ElapsedWorkReport>& elapsedWork) {
    return std::string(head) + summary(evidence) + before(evidence) + inspection(evidence) +
           validatorFindings(evidence) + pdfa(evidence) + "\n" + contrast(evidence) +
           appearance(evidence) + humanReview(evidence) + vpat(evidence) + "\n" +
           signOffs(evidence) + "\n" + elapsed(elapsedWork) + agentObservations(evidence) +
           std::string(scope);
}

} // namespace pelorin::EvidenceHTML
