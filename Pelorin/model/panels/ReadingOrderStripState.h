#pragma once

#include "Pelorin/model/panels/ReadingOverlaySummary.h"
#include "core/structure/ReadingOverlayModel.h"

#include <optional>
#include <string>

namespace pelorin {

class DocumentModel;

// Everything the reading-order strip shows for one state of the document: the selected tag's
// position in the reading order, the tags the two step commands would select, and the legend
// that explains what the overlay draws on the current page. A plain value.
struct ReadingOrderStripState {
    static constexpr const char* notLinked =
        "Tags in this checked output may not match the sidebar, so selection is off. Switch to "
        "Original to select.";
    static constexpr const char* closing = "Click a tag to select it. Ctrl-drag selects text.";

    // "Tag 3 of 12 selected", or "12 tags with page content" while no numbered tag is selected.
    std::string position;
    // The tags "Previous tag" and "Next tag" select; none past either end of the order, or while
    // the tags cannot be linked to the structure tree (the commands are then disabled).
    std::optional<std::string> previous;
    std::optional<std::string> next;
    std::string legend;

    // The strip for `model` with `selected` selected, whose tags are `linked` to the structure
    // tree, over the overlay's last `summary` of the current page.
    static ReadingOrderStripState of(const ReadingOverlayModel& model,
                                     const std::optional<std::string>& selected, bool linked,
                                     const ReadingOverlaySummary& summary);
    // The strip for the open document's reading order and selection now.
    static ReadingOrderStripState of(DocumentModel& editor, const ReadingOverlaySummary& summary);
};

} // namespace pelorin
