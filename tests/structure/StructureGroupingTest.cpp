#include "core/structure/StructureGrouping.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;

constexpr const char* tableShape =
    "Choose a table of at most 1,000 cells with valid header rows and columns.";
constexpr const char* tableCandidates = "Choose enough consecutive leaf elements in the same "
                                        "parent, in row order. Each selected element becomes one "
                                        "cell.";
constexpr const char* listCandidates =
    "Choose consecutive leaf elements in the same parent for this list.";

// Paragraphs p1 to p5 below "D", with an element of another parent standing between them.
Plan paragraphs() {
    Plan plan{element("D", "Document"), element("other", "Sect")};
    for (int index = 1; index <= 5; ++index) {
        plan.push_back(element("p" + std::to_string(index), "P", "D", {"c"}));
        if (index == 2)
            plan.push_back(element("o", "P", "other"));
    }
    return plan;
}

TEST(StructureGrouping, CandidatesAreTheFollowingLeafSiblings) {
    Plan plan = paragraphs();
    EXPECT_EQ(idsOf(StructureGrouping::candidates(plan, "p2")), (Ids{"p2", "p3", "p4", "p5"}));
    EXPECT_TRUE(StructureGrouping::candidates(plan, "missing").empty());

    plan.push_back(element("s", "Span", "p1"));
    plan.push_back(element("l", "Link", "p1"));
    plan.push_back(element("inner", "P", "p3"));
    EXPECT_EQ(idsOf(StructureGrouping::candidates(plan, "p1")), (Ids{"p1", "p2"}));
    EXPECT_TRUE(StructureGrouping::candidates(plan, "p3").empty());
    find(plan, "p4").role = "Artifact";
    EXPECT_TRUE(StructureGrouping::candidates(plan, "p4").empty());
    EXPECT_EQ(sentenceOf([&] { StructureGrouping::list(plan, "p4", 1); }), listCandidates);
    EXPECT_EQ(sentenceOf([&] { StructureGrouping::table(plan, "p3", 1, 1, 0, 0); }),
              tableCandidates);
}

TEST(StructureGrouping, TableShapeIsCheckedBeforeCandidates) {
    const std::array<std::array<std::int64_t, 4>, 7> refused = {{
        {11, 100, 0, 0},
        {0, 1, 0, 0},
        {1, 101, 0, 0},
        {2, 2, -1, 0},
        {2, 2, 0, -1},
        {2, 2, 3, 0},
        {INT64_MAX, INT64_MAX, 0, 0},
    }};
    for (const auto& [rows, columns, headerRows, headerColumns] : refused)
        EXPECT_EQ(sentenceOf([&] {
                      StructureGrouping::table({}, "nothing", rows, columns, headerRows,
                                               headerColumns);
                  }),
                  tableShape)
            << rows << " x " << columns;
    EXPECT_EQ(sentenceOf([&] { StructureGrouping::table(paragraphs(), "p1", 10, 100, 0, 0); }),
              tableCandidates);

    Plan large{element("D", "Document")};
    for (int index = 0; index < 1000; ++index)
        large.push_back(element("p" + std::to_string(index), "P", "D"));
    EXPECT_EQ(StructureGrouping::table(large, "p0", 10, 100, 1, 0).size(), 1 + 1 + 10 + 1000U);
}

TEST(StructureGrouping, TableCellsTakeTheirRolesAndScopes) {
    const Plan plan = paragraphs();
    const Plan grouped = StructureGrouping::table(plan, "p1", 2, 2, 1, 1);
    const std::string table = grouped[2].id;
    const std::string row0 = grouped[3].id;
    const std::string row1 = grouped[6].id;
    EXPECT_EQ(idsOf(grouped),
              (Ids{"D", "other", table, row0, "p1", "p2", row1, "p3", "p4", "o", "p5"}));
    EXPECT_EQ(grouped[2].role, "Table");
    EXPECT_EQ(grouped[2].parent, "D");
    EXPECT_EQ(grouped[3], element(row0, "TR", table));
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"TH", "Both"}, {"TH", "Column"}, {"TH", "Row"}, {"TD", ""}};
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const StructureItem& cell = find(grouped, "p" + std::to_string(index + 1));
        EXPECT_EQ(cell.role, cells[index].first);
        EXPECT_EQ(cell.scope, cells[index].second);
        EXPECT_EQ(cell.rowSpan, 1);
        EXPECT_EQ(cell.colSpan, 1);
        EXPECT_EQ(cell.content, Ids{"c"});
        EXPECT_EQ(cell.parent, index < 2 ? row0 : row1);
    }
    EXPECT_EQ(find(grouped, "p5").parent, "D");
    const Plan allHeaders = StructureGrouping::table(plan, "p1", 2, 2, 2, 0);
    EXPECT_EQ(find(allHeaders, "p4").role, "TH");
    EXPECT_NE(allHeaders[2].id, table);
}

TEST(StructureGrouping, ListItemsWrapEachCandidate) {
    Plan plan = paragraphs();
    plan.push_back(element("s", "Span", "p2"));
    EXPECT_EQ(sentenceOf([&] { StructureGrouping::list(plan, "p1", 0); }),
              "Choose between 1 and 1,000 list items.");
    EXPECT_EQ(sentenceOf([&] { StructureGrouping::list(plan, "p1", 1001); }),
              "Choose between 1 and 1,000 list items.");
    EXPECT_EQ(sentenceOf([&] { StructureGrouping::list(plan, "p4", 3); }), listCandidates);

    const Plan grouped = StructureGrouping::list(plan, "p1", 2);
    ASSERT_EQ(grouped.size(), plan.size() + 1 + 2 * 2);
    const std::string list = grouped[2].id;
    EXPECT_EQ(grouped[2].role, "L");
    EXPECT_EQ(grouped[2].parent, "D");
    for (const std::size_t at : {3U, 6U}) {
        EXPECT_EQ(grouped[at].role, "LI");
        EXPECT_EQ(grouped[at].parent, list);
        EXPECT_EQ(grouped[at + 1].role, "LBody");
        EXPECT_EQ(grouped[at + 1].parent, grouped[at].id);
        EXPECT_EQ(grouped[at + 2].role, "P");
        EXPECT_EQ(grouped[at + 2].parent, grouped[at + 1].id);
    }
    EXPECT_EQ(grouped[5].id, "p1");
    EXPECT_EQ(grouped[8].id, "p2");
    EXPECT_EQ(find(grouped, "s").parent, "p2");
}

} // namespace
} // namespace pelorin
