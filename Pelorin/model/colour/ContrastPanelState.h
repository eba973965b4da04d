#pragma once

#include "core/model/ColorEdit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

class ColorWorkspaceModel;

// What fills the content area of a contrast panel: the placeholder before any report, nothing
// while the first check runs, and the lists of the last report.
enum class PanelContent { placeholder, waiting, results };

// The controls row both contrast panels share.
struct CheckControls {
    std::string checkTitle; // "Check page contrast", or "Check again" once a report exists
    bool checkEnabled = true;
    bool showsCancel = false; // the progress indicator and "Cancel check"
    std::string draftCount;   // "%lld in this draft"

    static CheckControls of(bool hasReport, bool checking, std::size_t edits);
    static PanelContent content(bool hasReport, bool checking);

    bool operator==(const CheckControls&) const = default;
};

// One row of a list of measured items.
struct IssueRow {
    std::string id;
    std::string title;
    std::string caption;
    std::string foreground; // colour texts for the decorative sample
    std::string background;

    bool operator==(const IssueRow&) const = default;
};

// The explanation of the selected item and the fix it offers; no button without fixes.
struct FixEntry {
    std::string sentence;
    std::vector<ColorEdit> fixes;
    bool addEnabled = false;

    bool operator==(const FixEntry&) const = default;
};

// The text contrast panel as the workspace's state shows it.
struct ContrastPanelState {
    CheckControls controls;
    // "Add %lld %@ to draft", only with a report that has issues. The button adds the
    // workspace's `fixAll()`, worked out when it is pressed.
    std::optional<std::string> addAllTitle;
    bool addAllEnabled = false;
    PanelContent content = PanelContent::placeholder;
    std::vector<IssueRow> rows;
    std::string headline;
    std::optional<FixEntry> fix;
    // The captions under the fix entry that apply, in order.
    std::vector<std::string> notes;

    static ContrastPanelState of(const ColorWorkspaceModel& workspace);
};

} // namespace pelorin
