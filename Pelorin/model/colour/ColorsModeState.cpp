/*
 * Derives what the colour list mode shows from the workspace, without changing it. `of` picks one
 * of three views and, when an instruction is selected, fills its editor; `rows` builds the list
 * separately. The editor reads the draft and the background, so it has to be derived again after
 * either changes, while the rows read only the document's instructions.
 */
#include "Pelorin/model/colour/ColorsModeState.h"

#include "Pelorin/model/colour/ColorWorkspaceTexts.h"
#include "core/base/Text.h"
#include "core/checks/Contrast.h"
#include "core/model/PDFInspection.h"

namespace pelorin {

namespace {

// Judges the unrounded ratio, with each bound belonging to the better verdict: exactly 3 reaches
// 3:1 and exactly 4.5 reaches 4.5:1. A ratio of 2.996 is therefore displayed as "3.00 : 1" and
// still reported as below 3:1.
std::string verdict(double ratio) {
    if (ratio < 3)
        return "This pair is below 3:1.";
    if (ratio < 4.5)
        return "This pair reaches 3:1; normal text needs 4.5:1.";
    return "This pair reaches 4.5:1.";
}

ColorsModeState::Editor editorOf(const ColorWorkspaceModel& workspace,
                                 const PDFColorInstruction& instruction) {
    ColorsModeState::Editor editor;
    editor.headline = instruction.usage + " · " + instruction.space;
    // `approximate` is optional, and an absent value counts as exact; DeviceCMYK gets the notice
    // whatever that flag says.
    if (instruction.space == "DeviceCMYK" || instruction.approximate.value_or(false))
        editor.approximation = "This swatch is an approximation. A replacement is written as "
                               "RGB; compare the rendered output and its print appearance.";
    // Must be filled before `affects`, whose second sentence depends on whether there is anything
    // to outline.
    editor.markers = workspace.rects(instruction);
    editor.affects = "Affects pages " + ColorWorkspaceTexts::joined(instruction.pages) +
                     (editor.markers.empty() ? ". Used by text or shapes the page map does not "
                                               "place, so nothing is outlined."
                                             : ". Its shapes are outlined on the page.");
    editor.current = workspace.current(instruction);
    // Compares the draft colour, not the instruction's own, with the chosen background. When no
    // ratio can be worked out, both `ratio` and `verdict` stay unset.
    if (const std::optional<double> ratio =
            Contrast::ratio(editor.current, workspace.background())) {
        editor.ratio = ColorWorkspaceTexts::fixed(*ratio, 2) + " : 1";
        editor.verdict = verdict(*ratio);
    }
    const auto count = static_cast<std::int64_t>(workspace.edits().size());
    editor.count = std::to_string(count) + " color " +
                   Text::plural(count, "instruction", "instructions") + " in this draft";
    editor.suggestEnabled = workspace.canEdit();
    editor.resetEnabled = workspace.hasEdit(instruction.id);
    // An instruction may list no pages, and `front()` on an empty vector is undefined; the preview
    // page then stays unset.
    if (!instruction.pages.empty())
        editor.page = instruction.pages.front();
    return editor;
}

} // namespace

ColorsModeState ColorsModeState::of(const ColorWorkspaceModel& workspace) {
    ColorsModeState state;
    const std::optional<LocalProject>& project = workspace.project();
    // Tested before the empty list, so a stated reason wins over the general description. An empty
    // reason text counts as none, and without a project the check falls through to the empty view,
    // because `colors()` is then empty.
    if (project && project->inspection->colorReason && !project->inspection->colorReason->empty()) {
        state.view = View::unavailable;
        state.title = "Color editing unavailable";
        state.description = *project->inspection->colorReason;
        return state;
    }
    if (workspace.colors().empty()) {
        state.view = View::empty;
        state.title = "No supported solid-color instructions";
        state.description = "This tool edits explicit solid colors, including color-managed and "
                            "spot colors. Images, default black and patterns require a source "
                            "edit.";
        return state;
    }
    state.view = View::instructions;
    // Without a selected instruction the view is still `instructions`, only with no editor.
    if (const std::optional<PDFColorInstruction> instruction = workspace.color())
        state.editor = editorOf(workspace, *instruction);
    return state;
}

// Title and swatch use the instruction's own colour rather than `current()`, so a draft edit
// leaves the rows unchanged.
std::vector<ColorsModeState::Row> ColorsModeState::rows(const ColorWorkspaceModel& workspace) {
    std::vector<Row> rows;
    rows.reserve(workspace.colors().size());
    for (const PDFColorInstruction& instruction : workspace.colors())
        rows.push_back({instruction.id, instruction.color + " · " + instruction.usage,
                        "Page " + ColorWorkspaceTexts::joined(instruction.pages),
                        instruction.color});
    return rows;
}

} // namespace pelorin
