#include "core/structure/RegionSelection.h"

#include "core/structure/StructurePlan.h"
#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;
using Selection = RegionSelection::Selection;

constexpr const char* selectOne = "Select at least one content item.";
constexpr const char* partOfCombined = "This region includes part of a combined element. Split "
                                       "that element first or select all of its content.";
constexpr const char* leavesOnly =
    "Select leaf content elements. Their parent containers remain in Structure workspace.";
constexpr const char* sameParent =
    "Group meaningful content with the same parent. Use the table tools for cells.";

PDFInspection selectionDocument() {
    std::vector<PDFContentItem> content;
    for (int index = 1; index <= 10; ++index)
        content.push_back(contentItem("c" + std::to_string(index)));
    return untagged(std::move(content));
}

// Paragraphs below the document and a section, one holding two items, one holding a Span, a
// two-cell table and an artifact.
Plan plan() {
    Plan plan{element("D", "Document"),
              element("p1", "P", "D", {"c1"}),
              element("p2", "P", "D", {"c2"}),
              element("p3", "P", "D", {"c3", "c4"}),
              element("S", "Sect", "D"),
              element("p4", "P", "S", {"c5"}),
              element("T", "Table", "D"),
              element("R", "TR", "T"),
              element("h", "TH", "R", {"c6"}),
              element("d", "TD", "R", {"c7"}),
              element("p5", "P", "D", {"c8"}),
              element("sp", "Span", "p5", {"c9"}),
              element("a", "Artifact", "D", {"c10"})};
    find(plan, "d").rowSpan = 1;
    return plan;
}

TEST(RegionSelection, OwnersMustHoldExactlyTheSelectedLeaves) {
    StructurePlan::validate(plan(), selectionDocument());
    const std::pair<Selection, std::string> cases[] = {
        {{}, selectOne},      {{"c3"}, partOfCombined}, {{"c1", "c99"}, partOfCombined},
        {{"c8"}, leavesOnly}, {{"c3", "c4"}, "p3"},     {{"c2", "c1", "c5"}, "p1 p2 p4"},
    };
    for (const auto& [selection, expected] : cases) {
        const std::string outcome = sentenceOf([&, &selection = selection] {
            std::string ids;
            for (const std::string& id : RegionSelection::owners(selection, plan()))
                ids += (ids.empty() ? "" : " ") + id;
            throw LocalError(ids);
        });
        EXPECT_EQ(outcome, expected) << expected;
    }
    EXPECT_EQ(sentenceOf([] { RegionSelection::assign("H2", {}, plan(), selectionDocument()); }),
              selectOne);
    EXPECT_EQ(sentenceOf([] { RegionSelection::group({}, plan(), selectionDocument()); }),
              selectOne);
}

TEST(RegionSelection, AssignGivesEveryOwnerTheRoleAndValidates) {
    const Plan assigned =
        RegionSelection::assign("H2", {"c1", "c2", "c3", "c4"}, plan(), selectionDocument());
    EXPECT_EQ(find(assigned, "p1").role, "H2");
    EXPECT_EQ(find(assigned, "p3").role, "H2");
    EXPECT_EQ(find(assigned, "p4").role, "P");
    EXPECT_EQ(idsOf(assigned), idsOf(plan()));

    // A data cell keeps its span: as a header cell it stays valid, as a paragraph it does not.
    const Plan header = RegionSelection::assign("TH", {"c7"}, plan(), selectionDocument());
    EXPECT_EQ(find(header, "d").rowSpan, 1);
    EXPECT_EQ(sentenceOf([] { RegionSelection::assign("P", {"c7"}, plan(), selectionDocument()); }),
              "Only table cells can have table attributes, and only header cells can have a "
              "scope. Use spans from 1 to 1,000.");
    EXPECT_EQ(
        sentenceOf([] { RegionSelection::assign("Bogus", {"c1"}, plan(), selectionDocument()); }),
        "This structure contains an unsupported role.");
}

TEST(RegionSelection, GroupWrapsSiblingsInASectionInTheirPlace) {
    const auto [grouped, section] =
        RegionSelection::group({"c1", "c2"}, plan(), selectionDocument());
    EXPECT_EQ(grouped.at(1).id, section);
    EXPECT_EQ(grouped.at(1).role, "Sect");
    EXPECT_EQ(grouped.at(1).parent, "D");
    EXPECT_EQ(section.size(), 36u);
    EXPECT_EQ(find(grouped, "p1").parent, section);
    EXPECT_EQ(find(grouped, "p2").parent, section);
    EXPECT_EQ(grouped.at(2).id, "p1");
    EXPECT_EQ(grouped.at(3).id, "p2");

    for (const Selection& refused : {Selection{"c1", "c5"}, Selection{"c10"}, Selection{"c7"}})
        EXPECT_EQ(sentenceOf([&] { RegionSelection::group(refused, plan(), selectionDocument()); }),
                  sameParent);
}

} // namespace
} // namespace pelorin
