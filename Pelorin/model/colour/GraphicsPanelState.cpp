/*
 * Derives the graphics panel from the workspace's graphic report, the project's inspection and the
 * dismissals. The controls, the notice about the inspection's facts and the content kind are set
 * before the report is looked at, so they show even when no check has run. With a report, the
 * rows, headline, decision for the selected graphic and closing captions are added.
 */
#include "Pelorin/model/colour/GraphicsPanelState.h"

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/model/colour/ColorWorkspaceTexts.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

namespace pelorin {

namespace {

using Text::plural;

// A non-empty reason from the inspection comes first, then the general sentence for a missing
// project or missing facts. Facts with an empty reason text give no notice.
std::optional<std::string> factsNotice(const std::optional<LocalProject>& project) {
    if (project && project->inspection->graphicsReason &&
        !project->inspection->graphicsReason->empty())
        return *project->inspection->graphicsReason;
    if (!project || !project->inspection->graphics)
        return "This project was inspected before graphics checks existed. Open the PDF again "
               "to include them.";
    return std::nullopt;
}

// Fixes are tried before the kind is looked at, so a form field border with a matching instruction
// still gets a fix; the widget sentence is only for one without.
FixEntry graphicFix(const ColorWorkspaceModel& workspace, const GraphicIssue& issue) {
    std::vector<ColorEdit> fixes = workspace.fix(issue);
    if (!fixes.empty()) {
        // Reads the first edit before `fixes` is moved into the result, so the order of these two
        // statements matters.
        std::string sentence = "Changes " + issue.foreground + " to about " + fixes.front().color +
                               " wherever these instructions draw.";
        return {std::move(sentence), std::move(fixes), workspace.canEdit()};
    }
    if (issue.kind == "widget")
        return {"This border is drawn by the form field, so it is not in the color list. Rebuild "
                "the control under Document tools, or edit it in the source.",
                {},
                false};
    return {"No editable color matches this drawing, so it needs a source edit, or the fix is "
            "already in the draft.",
            {},
            false};
}

} // namespace

GraphicsPanelState GraphicsPanelState::of(const ColorWorkspaceModel& workspace) {
    const std::optional<GraphicReport>& report = workspace.graphics();
    GraphicsPanelState state;
    state.controls =
        CheckControls::of(report.has_value(), workspace.checking(), workspace.edits().size());
    state.notice = factsNotice(workspace.project());
    state.content = CheckControls::content(report.has_value(), workspace.checking());
    if (!report)
        return state;

    // Dismissed graphics stay in the list, marked in their caption, so that they can be selected
    // and restored. The headline below counts them as well.
    for (const GraphicIssue& issue : report->items)
        state.rows.push_back(
            {issue.id(), ColorWorkspaceTexts::graphicName(issue),
             ColorWorkspaceTexts::graphicCaption(issue, workspace.isDismissed(issue)),
             issue.foreground, issue.adjacent});
    state.headline = report->items.empty()
                         ? std::string("Nothing below 3:1 to review")
                         : std::to_string(report->items.size()) + " to review, of " +
                               std::to_string(report->measured) + " measured";
    // The button's label follows the current dismissal, since the same action toggles it. It
    // depends on `canEdit` even when there is no fix to add, because a graphic without a fix can
    // still be dismissed.
    if (const std::optional<GraphicIssue> issue = workspace.graphic())
        state.decision = Decision{graphicFix(workspace, *issue),
                                  workspace.isDismissed(*issue) ? "Restore to review"
                                                                : "Dismiss as not meaningful",
                                  workspace.canEdit()};
    // Left unset at zero, unlike the sentence below, which is written with every report.
    if (const auto complex = static_cast<std::int64_t>(report->complex.size()))
        state.complexCaption = std::to_string(complex) + " " +
                               plural(complex, "drawing sits", "drawings sit") +
                               " over mixed colors. Check by eye on pages " +
                               ColorWorkspaceTexts::pages(report->complex) + ".";
    // Accounts for drawings that were left out of the rows. Each count picks its own wording, so
    // one panel reads "1 panel behind text" beside "4 straight rules", and zero counts are written
    // out too.
    state.notListed =
        "Not listed: " + std::to_string(report->rules) + " " +
        plural(report->rules, "straight rule", "straight rules") + ", " +
        std::to_string(report->textPanels) + " " + plural(report->textPanels, "panel", "panels") +
        " behind text, " + std::to_string(report->unmeasured) + " covered or transparent " +
        plural(report->unmeasured, "drawing", "drawings") + " and " +
        std::to_string(report->invisible) + " " +
        plural(report->invisible, "that matches its", "that match their") + " surroundings.";
    return state;
}

} // namespace pelorin
