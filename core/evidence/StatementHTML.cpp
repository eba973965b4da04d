/*
 * Builds the statement page as one string from two sources: text fields typed into the draft, and
 * review items derived from the evidence. render() computes the items once and hands the same list
 * to openItems() and results(), which split it by isOpen(), so each item lands in one of the two
 * sections. A person's conformance statement goes through personFor() first, and conformance()
 * only words what that returns. Helpers return finished HTML fragments and escape the draft and
 * evidence text themselves, so render() must not escape their results again.
 */
#include "core/evidence/StatementHTML.h"

#include "core/base/Text.h"
#include "core/evidence/AccessibilityStatementDraft.h"
#include "core/evidence/HTMLText.h"
#include "core/evidence/ValidationEvidence.h"

namespace pelorin::StatementHTML {
namespace {

using HTMLText::escape;
using HTMLText::escapeLines;

// Ends inside an open title element, so the escaped title must follow directly. The policy blocks
// all loading except inline styles, which the style block below needs; a script, image or external
// stylesheet added to this page would not load.
constexpr std::string_view head =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
    "content=\"width=device-width\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
    "'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n<title>";

// Closes the title opened by `head` and ends inside an open h1, which is why render() writes the
// title a second time right after it and then closes the h1. The main and body elements opened
// here are closed at the end of render().
constexpr std::string_view style =
    "</title>\n<style>body{max-width:860px;margin:48px auto;padding:0 24px;font:17px/1.6 "
    "system-ui,sans-serif;color:#15201c;background:#f6f6f0}h1{line-height:1.2}table{width:100%;"
    "border-collapse:collapse}th,td{padding:12px;text-align:left;border-bottom:1px solid "
    "#59645f;vertical-align:top}code{overflow-wrap:anywhere}mark{background:#fff3b0;color:"
    "#15201c}blockquote{margin:16px 0;padding-left:16px;border-left:4px solid #59645f}</style>"
    "</head><body>\n<main><p><strong>Draft for editing. Not a published statement.</strong> "
    "Generated from recorded human review only; automated results are not used here. Check it "
    "with whoever is responsible for accessibility statements in your organization before "
    "publishing.</p>\n<h1>";

// A draft field, or a marked placeholder naming what is still to be written.
std::string field(std::string_view value, std::string_view label) {
    // Trimming first makes a field of only spaces count as missing: "  " for the organization
    // gives "[To be completed: organization]", while " Acme " is shown as "Acme".
    const std::string trimmed = Text::trim(value);
    if (!trimmed.empty())
        return escapeLines(trimmed);
    return "<mark>[To be completed: " + escape(label) + "]</mark>";
}

// Returns the person's statement only if it may be quoted, else null. The pointer refers into
// `draft`, so it is valid only while the draft lives and its statement is not replaced.
const PersonConformanceStatement* personFor(const AccessibilityStatementDraft& draft,
                                            const ValidationEvidence& evidence) {
    // Two separate bindings must hold: the draft as a whole must be current for the evidence, and
    // the statement must carry the hash of this output. The presence test comes before the hash
    // test because that one dereferences the optional.
    if (!draft.isCurrent(evidence) || !draft.personStatement ||
        draft.personStatement->outputSHA256 != evidence.outputSHA256)
        return nullptr;
    return &*draft.personStatement;
}

// Null stands for each reason personFor() has to withhold a statement, so the page says the same
// whether none was written or it belongs to another file.
std::string conformance(const PersonConformanceStatement* person) {
    if (person == nullptr) {
        return "<p><strong>No conformance claim is made.</strong> A person has not recorded one "
               "for this exact file.</p>";
    }
    return "<p>Recorded by " + escapeLines(person->person) + " on " +
           escape(person->recordedAt.iso8601()) + " for this exact file:</p><blockquote>" +
           escapeLines(person->text) +
           "</blockquote><p>This is that person's statement. Pelorin did not make or verify "
           "it.</p>";
}

// Lists what has no resolved result, including items a reviewer looked at but could not decide.
// With three items that are passed, uncertain and open, the text reads "2 of 3 items" and the list
// has two entries. The list is collected before the sentence is built because the count stands in
// front of it.
std::string openItems(const std::vector<StatementItem>& items) {
    std::string list;
    std::size_t open = 0;
    for (const StatementItem& item : items) {
        if (!item.isOpen())
            continue;
        ++open;
        list += "<li>" + escape(item.title) + " (" + escape(item.stateText()) + ")</li>";
    }
    if (open == 0)
        return "<p>No review items are open.</p>";
    return "<p>" + std::to_string(open) + " of " + std::to_string(items.size()) +
           " items have no resolved result. Nothing is known about them from this draft.</p><ul>" +
           list + "</ul>";
}

// The counterpart of openItems(): only passed, failed and not-applicable items get a row. Notes
// and reviewer of an uncertain item therefore do not appear, as openItems() prints just title and
// state. Cells are escaped here, before they go to HTMLText::row, and a missing reviewer gives an
// empty cell.
std::string results(const std::vector<StatementItem>& items) {
    std::string rows;
    for (const StatementItem& item : items) {
        if (item.isOpen())
            continue;
        rows += HTMLText::row(escape(item.title),
                              {escape(item.stateText()), escape(item.reviewer.value_or("")),
                               escapeLines(item.notes)});
    }
    // Also reached when the item list itself is empty, so the page never shows a table without
    // rows.
    if (rows.empty())
        return "<p>No review results have been recorded for this exact file.</p>";
    return HTMLText::table("Results recorded by reviewers for this exact file",
                           {"Item", "Result", "Reviewer", "Notes"}, rows);
}

// Optional, unlike the parts that use field(): blank notes drop the heading too instead of leaving
// a placeholder. Trimming is only for the test; the notes are written as stored.
std::string additionalNotes(const std::string& notes) {
    if (Text::trim(notes).empty())
        return "";
    return "<h2>Additional notes</h2><p>" + escapeLines(notes) + "</p>";
}

} // namespace

std::string render(const AccessibilityStatementDraft& draft, const ValidationEvidence& evidence) {
    const std::vector<StatementItem> items = AccessibilityStatementDraft::items(evidence);
    const std::string title = escape(draft.title);
    // Uses the same isCurrent() test as personFor(), so whenever this warning appears the person's
    // statement is indeed left out. The draft's other fields are still shown.
    const std::string stale =
        draft.isCurrent(evidence)
            ? ""
            : "<p><strong>This draft was written for an earlier version of the file.</strong> "
              "Check its wording against the results below. Any person's statement about the "
              "earlier file is left out.</p>";
    return std::string(head) + title + std::string(style) + title + "</h1>" + stale +
           "\n<h2>Organization</h2><p>" + field(draft.organization, "organization") +
           "</p>\n<h2>Scope</h2><p>" + field(draft.scope, "scope") +
           "</p>\n<p>File SHA-256: <code>" + escape(evidence.outputSHA256) +
           "</code></p>\n<h2>Conformance status</h2>" + conformance(personFor(draft, evidence)) +
           "\n<h2>Known issues</h2><p>" + field(draft.knownIssues, "known issues") +
           "</p>\n<h2>Items left open</h2>" + openItems(items) +
           "\n<h2>Recorded review results</h2>" + results(items) +
           "\n<h2>Feedback and contact</h2><p>" + field(draft.contact, "contact details") +
           "</p>\n" + additionalNotes(draft.additionalNotes) + "\n</main></body></html>";
}

} // namespace pelorin::StatementHTML
