#include "Pelorin/model/agent/AgentControlsPresentation.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(AgentControlsPresentation, ToolNamesInWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"pelorin_apply_repairs", "Apply Repairs"},
        {"pelorin_export", "Export"},
        {"pelorin_ADD_observation", "Add Observation"},
        {"custom_pelorin_step", "Custom Step"},
        {"", ""},
    };
    for (const auto& [action, title] : cases)
        EXPECT_EQ(AgentControlsPresentation::actionTitle(action), title) << action;
}

TEST(AgentControlsPresentation, RecentChangesAreTheNewestTwentyNewestFirst) {
    std::vector<AgentActivity> activity;
    for (int index = 0; index < 35; ++index)
        activity.push_back({Uuid::random(), Date(index), "Claude", "pelorin_undo",
                            static_cast<std::uint64_t>(index + 1)});
    const auto cards = AgentControlsPresentation::recentChanges(activity);
    ASSERT_EQ(cards.size(), 20u);
    EXPECT_EQ(cards.front().id, activity.back().id.text());
    EXPECT_EQ(cards.front().subtitle, "Claude \u00B7 revision 35");
    EXPECT_EQ(cards.back().subtitle, "Claude \u00B7 revision 16");
    EXPECT_EQ(cards.front().title, "Undo");

    activity.resize(3);
    EXPECT_EQ(AgentControlsPresentation::recentChanges(activity).size(), 3u);
}

TEST(AgentControlsPresentation, FolderButtonsAndRemoval) {
    EXPECT_EQ(AgentControlsPresentation::folderTitle(std::nullopt), "Choose folder\u2026");
    EXPECT_EQ(AgentControlsPresentation::folderTitle("/home/ana/Reports"), "Reports");
    EXPECT_EQ(AgentControlsPresentation::folderTitle("/home/ana/Reports/"), "Reports");
    EXPECT_EQ(AgentControlsPresentation::folderTitle("/"), "/");

    EXPECT_TRUE(AgentControlsPresentation::canRemoveFolders(false, false, true));
    EXPECT_FALSE(AgentControlsPresentation::canRemoveFolders(true, true, true));
    EXPECT_FALSE(AgentControlsPresentation::canRemoveFolders(false, false, false));
}

} // namespace
} // namespace pelorin
