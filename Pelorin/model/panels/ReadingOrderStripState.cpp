#include "Pelorin/model/panels/ReadingOrderStripState.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "core/base/Text.h"
#include "core/structure/CheckedOutputTags.h"

namespace pelorin {

ReadingOrderStripState ReadingOrderStripState::of(const ReadingOverlayModel& model,
                                                  const std::optional<std::string>& selected,
                                                  bool linked,
                                                  const ReadingOverlaySummary& summary) {
    ReadingOrderStripState state;
    const std::string count = std::to_string(model.sequence().size());
    if (const std::optional<std::int64_t> number = model.number(selected))
        state.position = "Tag " + std::to_string(*number) + " of " + count + " selected";
    else
        state.position = Text::counted(static_cast<std::int64_t>(model.sequence().size()),
                                       "tag with page content", "tags with page content");
    if (linked) {
        // A tag a repair added to the checked output has no element to select: a step goes past.
        const auto step = [&](std::int64_t offset) {
            std::optional<std::string> at = model.step(selected, offset);
            for (std::size_t passed = 0;
                 at && CheckedOutputTags::isUnlinked(*at) && passed < model.sequence().size();
                 ++passed)
                at = model.step(at, offset);
            return at;
        };
        state.previous = step(-1);
        state.next = step(1);
    }

    state.legend = "This page: " + Text::counted(summary.tagged, "tag", "tags") + " numbered, " +
                   Text::counted(summary.untagged, "untagged item", "untagged items") +
                   " marked \"Untagged\" with diagonal lines.";
    const auto add = [&](const std::string& sentence) { state.legend += ' ' + sentence; };
    if (summary.unverified > 0)
        add(Text::counted(summary.unverified, "item has", "items have") +
            " no verified position and " + Text::plural(summary.unverified, "is", "are") +
            " not drawn.");
    if (model.reason())
        add(*model.reason());
    if (!linked)
        add(notLinked);
    add(closing);
    return state;
}

ReadingOrderStripState ReadingOrderStripState::of(DocumentModel& editor,
                                                  const ReadingOverlaySummary& summary) {
    return of(editor.readingOverlay(), editor.selectedNode(), editor.readingOverlayLinked(),
              summary);
}

} // namespace pelorin
