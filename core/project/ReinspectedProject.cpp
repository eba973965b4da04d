#include "core/project/ReinspectedProject.h"

#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <string_view>
#include <vector>

namespace pelorin {

namespace {

// Carries the plan of one draft over; a draft without a plan stays as it is.
PlanCarryOver::Changes carry(PDFEdits& draft, const PDFInspection& before,
                             const PDFInspection& after) {
    if (!draft.structure)
        return {};
    PlanCarryOver::Carried carried = PlanCarryOver::carry(*draft.structure, before, after);
    if (carried.changes.any())
        draft.structure = std::move(carried.plan);
    return carried.changes;
}

void carry(std::vector<Shared<PDFEdits>>& drafts, const PDFInspection& before,
           const PDFInspection& after) {
    for (Shared<PDFEdits>& shared : drafts) {
        PDFEdits draft = *shared;
        if (carry(draft, before, after).any())
            shared = std::move(draft);
    }
}

} // namespace

ReinspectedProject ReinspectedProject::of(LocalProject project, PDFInspection fresh) {
    const Shared<PDFInspection> before = project.inspection;
    project.inspection = std::move(fresh);
    const PDFInspection& after = *project.inspection;
    ReinspectedProject reinspected{std::move(project), {}};
    if (before->content == after.content)
        return reinspected;
    LocalProject& carried = reinspected.project;
    reinspected.changes = carry(carried.edits, *before, after);
    carry(carried.undo, *before, after);
    carry(carried.redo, *before, after);
    if (carried.checkpoints)
        for (ProjectCheckpoint& checkpoint : *carried.checkpoints)
            carry(checkpoint.edits, *before, after);
    if (carried.clearedResult)
        carry(carried.clearedResult->edits, *before, after);
    return reinspected;
}

std::optional<std::string> ReinspectedProject::notice() const {
    if (!changes.any())
        return std::nullopt;
    const struct {
        std::size_t count;
        std::string_view one;
        std::string_view other;
    } kinds[] = {
        {changes.artifacts, "newly listed item was made decorative",
         "newly listed items were made decorative"},
        {changes.controls, "newly listed link or form field got its element",
         "newly listed links or form fields got their elements"},
        {changes.reassigned, "item now listed differently kept its element",
         "items now listed differently kept their elements"},
        {changes.dropped, "item no longer listed left the draft",
         "items no longer listed left the draft"},
    };
    std::vector<std::string> parts;
    for (const auto& kind : kinds)
        if (kind.count > 0)
            parts.push_back(
                Text::counted(static_cast<std::int64_t>(kind.count), kind.one, kind.other));
    std::string sentence = "Your structure draft was carried over to this version's reading of "
                           "the page content: ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        sentence += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return sentence + ". Review the structure in the Structure workspace, then validate again.";
}

} // namespace pelorin
