/*
 * Derives the text contrast panel from the workspace's last report, its draft and whether a check
 * is running. The controls and the content kind are set first and hold even without a report;
 * rows, headline, fix and notes follow only when there is one. The fixes come from `ContrastIssue`
 * lookups in the workspace, so the same report can give a different fix entry once the draft
 * changes. `CheckControls` is static and takes plain values, which lets the graphics panel share
 * it.
 */
#include "Pelorin/model/colour/ContrastPanelState.h"

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/model/colour/ColorWorkspaceTexts.h"
#include "core/base/Text.h"

#include <algorithm>

namespace pelorin {

namespace {

using Text::plural;

// The draft already recolours an instruction that draws on the issue's page.
bool pageFixDrafted(const ColorWorkspaceModel& workspace, std::int64_t page) {
    for (const PDFColorInstruction& instruction : workspace.colors()) {
        // An instruction can apply on several pages, so an edit made for page 2 also counts for
        // page 5 when the instruction lists both.
        const bool onPage = std::find(instruction.pages.begin(), instruction.pages.end(), page) !=
                            instruction.pages.end();
        if (onPage && workspace.hasEdit(instruction.id))
            return true;
    }
    return false;
}

// Chooses between three outcomes: fixes to offer, no fix while the draft already recolours
// something on the page, and no fix at all. Only the first can enable the button, and then only
// while the workspace can be edited.
FixEntry fixEntry(const ColorWorkspaceModel& workspace, const ContrastIssue& issue) {
    std::vector<ColorEdit> fixes = workspace.fix(issue);
    if (!fixes.empty()) {
        // Built before the return because it reads `fixes.front()`, and `fixes` is moved from
        // there. Only the first edit's colour is named, even when the fix holds several edits.
        std::string sentence =
            "Changes this text from " + issue.foreground + " to about " + fixes.front().color + ".";
        return {std::move(sentence), std::move(fixes), workspace.canEdit()};
    }
    // The match is by page, not by text: any edited instruction on the page selects this sentence.
    if (pageFixDrafted(workspace, issue.page))
        return {"A fix for this page is already in the draft. Save it, validate, then check "
                "again.",
                {},
                false};
    return {"No editable color matches this text, so it needs a source edit. It may use default "
            "black or a pattern.",
            {},
            false};
}

std::vector<std::string> reportNotes(const ContrastReport& report) {
    std::vector<std::string> notes;
    // The count doubles as the condition, so zero adds no note.
    if (const auto complex = static_cast<std::int64_t>(report.complexBackgrounds.size()))
        notes.push_back(std::to_string(complex) + " " + plural(complex, "line sits", "lines sit") +
                        " over an image or gradient. Check these by eye on pages " +
                        ColorWorkspaceTexts::pages(report.complexBackgrounds) + ".");
    if (report.hiddenLines >= 1)
        notes.push_back(std::to_string(report.hiddenLines) + " " +
                        plural(report.hiddenLines, "line has", "lines have") +
                        " text that does not show on the page. This is normal for OCR layers; "
                        "otherwise, check for hidden text.");
    if (!report.pagesWithoutText.empty())
        notes.push_back("Not measured, no selectable text: pages " +
                        ColorWorkspaceTexts::joined(report.pagesWithoutText) +
                        ". Text inside images cannot be recolored here.");
    if (report.truncated)
        notes.push_back("The line limit was reached, so later text was not measured.");
    return notes;
}

} // namespace

// The check button and the cancel control are opposites: while a check runs, only cancelling is
// offered.
CheckControls CheckControls::of(bool hasReport, bool checking, std::size_t edits) {
    return {hasReport ? "Check again" : "Check page contrast", !checking, checking,
            ColorWorkspaceTexts::draftCount(edits)};
}

// The report is tested first, so running a check again keeps the previous results on view instead
// of blanking the panel.
PanelContent CheckControls::content(bool hasReport, bool checking) {
    if (hasReport)
        return PanelContent::results;
    return checking ? PanelContent::waiting : PanelContent::placeholder;
}

ContrastPanelState ContrastPanelState::of(const ColorWorkspaceModel& workspace) {
    const std::optional<ContrastReport>& report = workspace.report();
    ContrastPanelState state;
    state.controls =
        CheckControls::of(report.has_value(), workspace.checking(), workspace.edits().size());
    state.content = CheckControls::content(report.has_value(), workspace.checking());
    if (!report)
        return state;

    const auto count = static_cast<std::int64_t>(report->issues.size());
    if (count > 0) {
        // Counts issues that have a fix, not edits. With three issues of which two give edits, the
        // title reads "Add 2 fixes to draft", however many edits those two need. With none fixable
        // the title still appears, but the button is disabled.
        const auto fixable = std::count_if(
            report->issues.begin(), report->issues.end(),
            [&](const ContrastIssue& issue) { return !workspace.fix(issue).empty(); });
        state.addAllTitle =
            "Add " + std::to_string(fixable) + " " + plural(fixable, "fix", "fixes") + " to draft";
        state.addAllEnabled = fixable > 0 && workspace.canEdit();
    }
    for (const ContrastIssue& issue : report->issues)
        state.rows.push_back({issue.id, issue.text, ColorWorkspaceTexts::issueCaption(issue),
                              issue.foreground, issue.background});
    // The total is the number of measured lines, so 3 issues in 120 lines read "3 low-contrast
    // lines of 120".
    state.headline = count == 0 ? std::string("No low-contrast text found")
                                : std::to_string(count) + " low-contrast " +
                                      plural(count, "line", "lines") + " of " +
                                      std::to_string(report->measuredLines);
    // The selection may be absent or not belong to this report; the panel then has no fix entry.
    if (const std::optional<ContrastIssue> issue = workspace.issue())
        state.fix = fixEntry(workspace, *issue);
    state.notes = reportNotes(*report);
    return state;
}

} // namespace pelorin
