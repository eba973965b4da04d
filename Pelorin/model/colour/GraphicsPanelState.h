#pragma once

#include "Pelorin/model/colour/ContrastPanelState.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The graphics contrast panel as the workspace's state shows it.
struct GraphicsPanelState {
    // The decision about the selected graphic: its fix (or why there is none) and dismissal.
    struct Decision {
        FixEntry fix;
        std::string dismissTitle; // "Dismiss as not meaningful" or "Restore to review"
        bool dismissEnabled = false;
    };

    CheckControls controls;
    // Why the inspection holds no graphic facts; none when it holds them.
    std::optional<std::string> notice;
    PanelContent content = PanelContent::placeholder;
    std::vector<IssueRow> rows;
    std::string headline;
    std::optional<Decision> decision;
    // "%lld %@ over mixed colors. …", only with complex items.
    std::optional<std::string> complexCaption;
    std::string notListed;

    static GraphicsPanelState of(const ColorWorkspaceModel& workspace);
};

} // namespace pelorin
