#include "core/structure/StructurePlan.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;

PDFInspection taggedDocument() {
    PDFNode custom = node("n2", "Para", "n1");
    custom.effectiveRole = "P";
    custom.alt = "";
    PDFNode cell = node("n4", "TD", "n3");
    cell.scope = "";
    cell.rowSpan = 1;
    cell.colSpan = 2;
    return tagged({node("n1", "Document"), custom, node("n3", "Table", "n1"), cell});
}

TEST(StructurePlanInitial, TaggedDocumentGivesOneElementPerTag) {
    const Plan plan = StructurePlan::initial(taggedDocument());
    ASSERT_EQ(idsOf(plan), (Ids{"n1", "n2", "n3", "n4"}));
    StructureItem paragraph = element("n2", "P", "n1");
    paragraph.alt = paragraph.language = paragraph.actualText = "";
    EXPECT_EQ(plan[1], paragraph);
    EXPECT_FALSE(plan[2].summary);
    EXPECT_FALSE(plan[2].scope);
    EXPECT_EQ(plan[3].scope, "");
    EXPECT_EQ(plan[3].rowSpan, 1);
    EXPECT_EQ(plan[3].colSpan, 2);
    EXPECT_FALSE(plan[3].headers);
}

TEST(StructurePlanInitial, UntaggedDocumentGetsRolesByContentKind) {
    const auto inspection =
        untagged({contentItem("t", "text", {{contentItem("t1")}}), contentItem("f", "form"),
                  contentItem("l", "link"), contentItem("i", "image")});
    const Plan plan = StructurePlan::initial(inspection);
    ASSERT_EQ(plan.size(), 5U);
    EXPECT_EQ(plan[0].role, "Document");
    EXPECT_EQ(plan[0].id.size(), 36U);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"P", "t"}, {"Form", "f"}, {"Link", "l"}, {"Figure", "i"}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(plan[index + 1].role, expected[index].first);
        EXPECT_EQ(plan[index + 1].parent, plan[0].id);
        EXPECT_EQ(plan[index + 1].content, Ids{expected[index].second});
    }
    EXPECT_NE(StructurePlan::initial(inspection)[1].id, plan[1].id);
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(plan, inspection); }), "no failure");
    EXPECT_EQ(StructurePlan::initial(PDFInspection::emptyState()).size(), 1U);
}

TEST(StructurePlanInitial, NodeEditsApplyTheLastEditPerTag) {
    PDFEdits edits;
    NodeEdit heading;
    heading.id = "n2";
    heading.role = "H2";
    heading.alt = "";
    NodeEdit later;
    later.id = "n2";
    later.language = "fr";
    NodeEdit nowhere;
    nowhere.id = "zz";
    nowhere.role = "H1";
    NodeEdit first = heading;
    first.language = "de";
    edits.nodes = {first, heading, nowhere, later};
    heading.language = "de";
    const Plan plan = StructurePlan::initial(taggedDocument(), edits);
    EXPECT_EQ(plan[1].role, "P");
    EXPECT_EQ(plan[1].language, "fr");

    edits.nodes = {later, heading};
    const Plan edited = StructurePlan::initial(taggedDocument(), edits);
    EXPECT_EQ(edited[1].role, "H2");
    EXPECT_EQ(edited[1].alt, "");
    EXPECT_EQ(edited[1].language, "de");
    EXPECT_EQ(idsOf(edited), (Ids{"n1", "n2", "n3", "n4"}));
}

TEST(StructurePlanInitial, OrderEditsReorderKidsWithinTheirSlots) {
    std::vector<PDFNode> nodes{node("X", "Sect"), node("Y", "Sect")};
    for (const auto& [id, parent] : std::vector<std::pair<std::string, std::string>>{{"a", "X"},
                                                                                     {"y1", "Y"},
                                                                                     {"y2", "Y"},
                                                                                     {"b", "X"},
                                                                                     {"y3", "Y"},
                                                                                     {"y4", "Y"},
                                                                                     {"y5", "Y"},
                                                                                     {"c", "X"}})
        nodes.push_back(node(id, "P", parent));
    const auto inspection = tagged(nodes);
    const auto ordered = [&](std::vector<OrderEdit> orders) {
        PDFEdits edits;
        edits.orders = std::move(orders);
        return idsOf(StructurePlan::initial(inspection, edits));
    };
    // The kids of X stand at positions 2, 5 and 9.
    EXPECT_EQ(ordered({{"X", {"c", "a"}}}),
              (Ids{"X", "Y", "c", "y1", "y2", "a", "y3", "y4", "y5", "b"}));
    EXPECT_EQ(ordered({{"X", {"nobody", "else"}}}),
              (Ids{"X", "Y", "a", "y1", "y2", "b", "y3", "y4", "y5", "c"}));
    EXPECT_EQ(ordered({{"X", {"c", "c", "a", "c"}}}),
              (Ids{"X", "Y", "c", "y1", "y2", "a", "y3", "y4", "y5", "b"}));
    EXPECT_EQ(ordered({{"X", {"b", "a", "c"}}, {"X", {"c"}}}),
              (Ids{"X", "Y", "c", "y1", "y2", "b", "y3", "y4", "y5", "a"}));
}

constexpr const char* nothingAfter = "There's nothing after this element at the same level to "
                                     "combine with. Move it next to the other element first.";

TEST(StructurePlanCombining, RefusalsNameTheirReason) {
    const auto inspection =
        tagged({node("D", "Document"), node("p1", "P", "D"), node("p2", "P", "D"),
                node("t", "Table", "D"), node("s", "Span", "p2")});
    const Plan plan = StructurePlan::initial(inspection);
    const auto combine = [&](const std::string& id, const Plan& changed) {
        return sentenceOf([&] { StructurePlan::combining(id, changed, inspection); });
    };
    // The Span follows p2 in the list, but under another parent.
    EXPECT_EQ(combine("t", plan), nothingAfter);
    EXPECT_EQ(combine("p2", plan),
              "Paragraph and Table can't be combined. Use the table grid for cells, and keep "
              "links and form fields separate.");

    Plan described = plan;
    find(described, "p1").alt = "A";
    EXPECT_EQ(combine("p1", described), "These two have different descriptions or languages. "
                                        "Make them match or clear them first.");
    Plan withNew = plan;
    withNew.insert(withNew.begin() + 2, element("new", "Sect", "D"));
    EXPECT_EQ(combine("p1", withNew),
              "New containers hold no page content to combine. Move elements into them instead.");

    auto marked = inspection;
    marked.nodeMarks.emplace();
    PDFMark mark;
    mark.kind = "text";
    mark.text = "Hello";
    (*marked.nodeMarks)["p1"] = {mark};
    EXPECT_EQ(sentenceOf([&] { StructurePlan::combining("p1", plan, marked); }),
              "One holds text directly and the other holds smaller tags, so they can't share one "
              "tag. Move the smaller tags up first.");
    EXPECT_EQ(StructurePlan::combining("missing", plan, inspection), plan);
}

TEST(StructurePlanCombining, TaggedSiblingIsRecordedAndSeparatedAgain) {
    const auto inspection =
        tagged({node("D", "Document"), node("p1", "P", "D"), node("p2", "P", "D"),
                node("p3", "P", "D"), node("s", "Span", "p2")});
    Plan plan = StructurePlan::initial(inspection);
    find(plan, "p1").alt.reset(); // absent equals empty
    const Plan once = StructurePlan::combining("p1", plan, inspection);
    EXPECT_EQ(idsOf(once), (Ids{"D", "p1", "p3", "s"}));
    EXPECT_EQ(find(once, "s").parent, "p1");
    const Plan twice = StructurePlan::combining("p1", once, inspection);
    EXPECT_EQ(find(twice, "p1").merges, (Ids{"p2", "p3"}));
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(twice, inspection); }), "no failure");

    const Plan separated = StructurePlan::separating("p1", twice, inspection);
    EXPECT_EQ(idsOf(separated), (Ids{"D", "p1", "p3", "s"}));
    EXPECT_EQ(find(separated, "p1").merges, (Ids{"p2"}));
    const Plan restored = StructurePlan::separating("p1", separated, inspection);
    EXPECT_EQ(idsOf(restored), (Ids{"D", "p1", "p2", "p3", "s"}));
    EXPECT_FALSE(find(restored, "p1").merges);
    EXPECT_EQ(find(restored, "s").parent, "p2");
    EXPECT_EQ(find(restored, "p2"), find(plan, "p2"));
    EXPECT_EQ(StructurePlan::separating("p1", restored, inspection), restored);

    Plan stale = plan;
    find(stale, "p1").merges = Ids{"gone"};
    EXPECT_EQ(StructurePlan::separating("p1", stale, inspection), plan);
}

TEST(StructurePlanCombining, UntaggedElementsJoinTheirContent) {
    const Plan plan{element("D", "Document"), element("a", "P", "D", {"c1"}),
                    element("b", "P", "D", {"c2", "c3"}), element("e", "Sect", "D")};
    const auto inspection = PDFInspection::emptyState();
    const Plan combined = StructurePlan::combining("a", plan, inspection);
    EXPECT_EQ(idsOf(combined), (Ids{"D", "a", "e"}));
    EXPECT_EQ(find(combined, "a").content, (Ids{"c1", "c2", "c3"}));
    EXPECT_EQ(sentenceOf([&] { StructurePlan::combining("b", plan, inspection); }),
              "Combine elements that hold page content. Move child tags into a container "
              "instead.");
}

TEST(StructurePlanRemoving, EmptyElementsLeaveAndExistingTagsAreRecorded) {
    const auto inspection =
        tagged({node("D", "Document"), node("s", "Sect", "D"), node("p", "P", "s")});
    Plan plan = StructurePlan::initial(inspection);
    plan.push_back(element("new", "Sect", "D"));
    EXPECT_EQ(idsOf(StructurePlan::removingEmpty("new", plan, inspection)), (Ids{"D", "s", "p"}));
    const Plan removed = StructurePlan::removingEmpty("p", plan, inspection);
    EXPECT_EQ(idsOf(removed), (Ids{"D", "s", "new"}));
    EXPECT_EQ(find(removed, "s").merges, Ids{"p"});
    EXPECT_EQ(sentenceOf([&] { StructurePlan::validate(removed, inspection); }), "no failure");

    constexpr const char* notEmpty =
        "Only an element with no content and no children can be removed.";
    EXPECT_EQ(sentenceOf([&] { StructurePlan::removingEmpty("s", plan, inspection); }), notEmpty);
    EXPECT_EQ(sentenceOf([&] { StructurePlan::removingEmpty("s", removed, inspection); }),
              notEmpty);
    Plan lone{element("D", "Document")};
    EXPECT_EQ(sentenceOf([&] { StructurePlan::removingEmpty("D", lone, inspection); }),
              "The top element of the document can't be removed.");
}

TEST(StructurePlanMoving, MovesUnlessIntoItsOwnSubtree) {
    const Plan plan{element("D", "Document"), element("a", "Sect", "D"), element("b", "P", "a"),
                    element("c", "P", "D")};
    EXPECT_EQ(StructurePlan::moving("a", "a", "D", plan), plan);
    EXPECT_EQ(StructurePlan::moving("a", std::nullopt, "b", plan), plan);
    EXPECT_EQ(StructurePlan::moving("a", std::nullopt, "a", plan), plan);
    EXPECT_EQ(StructurePlan::moving("zz", std::nullopt, "D", plan), plan);

    const Plan before = StructurePlan::moving("c", "b", "a", plan);
    EXPECT_EQ(idsOf(before), (Ids{"D", "a", "c", "b"}));
    EXPECT_EQ(find(before, "c").parent, "a");
    const Plan toEnd = StructurePlan::moving("b", "nothing", "D", plan);
    EXPECT_EQ(idsOf(toEnd), (Ids{"D", "a", "c", "b"}));
    EXPECT_FALSE(StructurePlan::moving("b", std::nullopt, std::nullopt, plan).back().parent);

    Plan cyclic = plan; // a cycle above the new parent ends the walk, and the move goes ahead
    find(cyclic, "D").parent = "c";
    EXPECT_EQ(idsOf(StructurePlan::moving("b", std::nullopt, "c", cyclic)),
              (Ids{"D", "a", "c", "b"}));
}

} // namespace
} // namespace pelorin
