/*
 * Checks the flat list of a document's content items and the choice of items that cover it for a
 * set of assigned ids.
 */
#include "core/structure/ContentItemQueries.h"

#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;

Ids contentIdsOf(const std::vector<PDFContentItem>& items) {
    Ids ids;
    for (const PDFContentItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// A (runs A1, A2, where A1 has a run of its own), B, and C with an empty run list.
PDFInspection document() {
    return untagged(
        {contentItem("A", "text",
                     {{contentItem("A1", "text", {{contentItem("A1x")}}), contentItem("A2")}}),
         contentItem("B"), contentItem("C", "text", std::vector<PDFContentItem>{})});
}

TEST(ContentItemQueries, AllItemsListTwoLevels) {
    // A1x sits on a third level and is left out.
    EXPECT_EQ(contentIdsOf(allContentItems(document())), (Ids{"A", "A1", "A2", "B", "C"}));
    EXPECT_TRUE(allContentItems(PDFInspection::emptyState()).empty());
    EXPECT_TRUE(coveredContent(PDFInspection::emptyState(), {"A"}).empty());
}

TEST(ContentItemQueries, CoveredContentFollowsTheAssignment) {
    // An item gives way to its runs unless its own id is assigned: A becomes A1 and A2, but stays
    // A when assigned, even with A1 assigned too. C has an empty run list and stands for itself.
    const std::pair<std::unordered_set<std::string>, Ids> cases[] = {
        {{}, {"A1", "A2", "B", "C"}},
        {{"A1"}, {"A1", "A2", "B", "C"}},
        {{"A", "A1"}, {"A", "B", "C"}},
        {{"B", "A1x", "nothing"}, {"A1", "A2", "B", "C"}},
    };
    for (const auto& [assigned, covered] : cases)
        EXPECT_EQ(contentIdsOf(coveredContent(document(), assigned)), covered);
}

} // namespace
} // namespace pelorin
