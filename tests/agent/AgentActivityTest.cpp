#include "core/model/AgentActivity.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

TEST(AgentActivity, CreateKeepsTheFirstEightyCharactersOfTheClient) {
    TestClock clock(Date(7));
    const AgentActivity activity =
        AgentActivity::create(std::string(81, 'c'), "Applied alt text", 12, clock);
    EXPECT_EQ(activity.client, std::string(80, 'c'));
    EXPECT_EQ(activity.action, "Applied alt text");
    EXPECT_EQ(activity.revision, 12u);
    EXPECT_EQ(activity.date, Date(7));
    EXPECT_NE(activity.id, AgentActivity::create("c", "a", 12, clock).id);
}

TEST(AgentActivity, RoundTripsAndRefusesMissingKeys) {
    const std::string stored =
        R"({"id":"0F1E2D3C-4B5A-4968-8776-655443322110","date":3,"client":")" +
        std::string(200, 'c') + R"(","action":"a","revision":18446744073709551615})";
    const auto activity = test::expectRoundTrip<AgentActivity>(stored);
    EXPECT_EQ(activity.client.size(), 200u);
    EXPECT_EQ(activity.revision, 18446744073709551615u);
    for (const char* key : {"id", "date", "client", "action", "revision"}) {
        json::Value document = json::parse(stored);
        document.erase(key);
        test::expectFailsAtPath<AgentActivity>({key, document.dump(), key});
    }
}

} // namespace
} // namespace pelorin
