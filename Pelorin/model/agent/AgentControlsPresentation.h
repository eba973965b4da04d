#pragma once

#include "core/base/Date.h"
#include "core/model/AgentActivity.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// One card of the agent controls' "Recent document changes".
struct AgentActivityCard {
    std::string id;
    // The tool in words: "pelorin_apply_repairs" reads "Apply Repairs".
    std::string title;
    // "<client> · revision <n>".
    std::string subtitle;
    Date date;
};

// What the agent controls sheet shows, worked out from the controller's and the project's values.
namespace AgentControlsPresentation {

// The most recent changes the sheet lists.
inline constexpr std::size_t shownChanges = 20;

// The newest `shownChanges` entries of a project's agent activity (stored oldest first), newest
// first.
std::vector<AgentActivityCard> recentChanges(const std::vector<AgentActivity>& activity);

// A tool name in words: the product prefix removed, underscores as spaces, each word capitalised.
std::string actionTitle(std::string_view action);

// The title of a folder button: the folder's name, or "Choose folder…" when none is chosen.
std::string folderTitle(const std::optional<std::filesystem::path>& folder);

// "Remove folder access" works while the document is idle and a folder is chosen.
bool canRemoveFolders(bool busy, bool inputChosen, bool outputChosen);

} // namespace AgentControlsPresentation
} // namespace pelorin
