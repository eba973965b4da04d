#include "core/structure/ReadingOrder.h"

#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;

std::vector<std::string> readingIdsOf(const std::vector<ReadingTag>& tags) {
    std::vector<std::string> ids;
    for (const ReadingTag& tag : tags)
        ids.push_back(tag.id + "@" + std::to_string(tag.depth));
    return ids;
}

// Doc holds a heading and a section; the section holds two paragraphs.
PDFInspection document() {
    return tagged({node("doc", "Document"), node("h", "H1", "doc"), node("s", "Sect", "doc"),
                   node("p1", "P", "s"), node("p2", "P", "s")});
}

TEST(ReadingOrder, WalksTheTagsDepthFirstInDocumentOrder) {
    EXPECT_EQ(readingIdsOf(ReadingOrder::tags(document(), {})),
              (Ids{"doc@0", "h@1", "s@1", "p1@2", "p2@2"}));
    EXPECT_TRUE(ReadingOrder::tags(PDFInspection::emptyState(), {}).empty());
}

TEST(ReadingOrder, APresentPlanDecidesAloneEvenWhenEmpty) {
    PDFEdits edits;
    edits.structure = Plan{};
    edits.orders = {{"doc", {"s"}}};
    EXPECT_TRUE(ReadingOrder::tags(document(), edits).empty());

    // Plan order is reading order among siblings; parents naming no element make roots.
    edits.structure = Plan{element("b", "P", "a"), element("a", "Sect"), element("c", "P", "zz")};
    EXPECT_EQ(readingIdsOf(ReadingOrder::tags(document(), edits)), (Ids{"a@0", "b@1", "c@0"}));
}

TEST(ReadingOrder, ChildOrdersReplaceAndDropChildren) {
    PDFEdits edits;
    // Only the section is kept under the document: the heading leaves the result. In the
    // section an unknown id is dropped and a repeated one emitted once.
    edits.orders = {{"doc", {"h", "s"}}, {"s", {"p2", "ghost", "p1", "p2"}}, {"nobody", {"h"}}};
    edits.orders.push_back({"doc", {"s"}});
    EXPECT_EQ(readingIdsOf(ReadingOrder::tags(document(), edits)),
              (Ids{"doc@0", "s@1", "p2@2", "p1@2"}));

    // A tag listed under a second parent is emitted once, at its first visit, and keeps the
    // parent recorded on its node.
    edits.orders = {{"h", {"p1"}}};
    const auto tags = ReadingOrder::tags(document(), edits);
    EXPECT_EQ(readingIdsOf(tags), (Ids{"doc@0", "h@1", "p1@2", "s@1", "p2@2"}));
    EXPECT_EQ(tags[2].parent, "s");
}

// From each draft to the next, the tags prepared again for the changed element edits alone are
// the tags of the new draft; a plan or other child orders leave the tags to a walk afresh.
TEST(ReadingOrder, RetaggingElementEditsGivesTheTagsOfTheNewDraft) {
    const PDFInspection inspection = document();
    const auto edit = [](std::string id, std::optional<std::string> role,
                         std::optional<std::string> language) {
        NodeEdit made;
        made.id = std::move(id);
        made.role = std::move(role);
        made.language = std::move(language);
        return made;
    };
    PDFEdits languages;
    languages.nodes = {edit("p1", std::nullopt, "fr")};
    PDFEdits roles = languages;
    roles.nodes.push_back(edit("h", "H2", std::nullopt));
    // A later edit of the same element wins, and one edit goes again.
    PDFEdits later = roles;
    later.nodes.erase(later.nodes.begin());
    later.nodes.push_back(edit("h", "P", "de"));
    PDFEdits ordered = later;
    ordered.orders = {{"s", {"p2", "p1"}}};
    PDFEdits planned;
    planned.structure = Plan{element("a", "Sect")};
    struct Case {
        const char* name;
        PDFEdits before;
        PDFEdits after;
        std::optional<std::vector<std::size_t>> positions;
    };
    const Case cases[] = {
        {"a language", {}, languages, std::vector<std::size_t>{3}},
        {"a role beside it", languages, roles, std::vector<std::size_t>{1}},
        {"one edit gone, another replaced", roles, later, std::vector<std::size_t>{1, 3}},
        {"the same draft", later, later, std::vector<std::size_t>{}},
        {"other child orders", later, ordered, std::nullopt},
        {"a plan", {}, planned, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReadingTag> tags = ReadingOrder::tags(inspection, c.before);
        const std::vector<ReadingTag> before = tags;
        EXPECT_EQ(ReadingOrder::retag(tags, inspection, c.before, c.after), c.positions);
        EXPECT_EQ(tags, c.positions ? ReadingOrder::tags(inspection, c.after) : before);
    }
}

TEST(ReadingOrder, TagsOnAParentCycleAreNotReached) {
    auto inspection = document();
    inspection.nodes.push_back(node("x", "P", "y"));
    inspection.nodes.push_back(node("y", "P", "x"));
    EXPECT_EQ(ReadingOrder::tags(inspection, {}).size(), 5u);
}

TEST(ReadingOrder, NodeEditsOverrideOnlyWhatTheySet) {
    auto inspection = document();
    PDFNode& cell = inspection.nodes[1];
    cell.effectiveRole = "TH";
    cell.role = "Custom";
    cell.language = "fr";
    cell.scope = "Row";
    cell.rowSpan = 2;
    NodeEdit first{"h", "P", "first", {}, {}, {}, {}, {}, {}, {}};
    NodeEdit last{"h", {}, "last", {}, {}, {}, {}, {}, {}, {}};
    NodeEdit ghost{"ghost", "P", {}, {}, {}, {}, {}, {}, {}, {}};
    PDFEdits edits = PDFEdits::make({}, {}, {first, last, ghost});
    const ReadingTag tag = ReadingOrder::tags(inspection, edits)[1];
    EXPECT_EQ(tag.role, "TH"); // the last edit sets no role: the effective role stays
    EXPECT_EQ(tag.alt, "last");
    EXPECT_EQ(tag.language, "fr");
    EXPECT_EQ(tag.scope, "Row");
    EXPECT_EQ(tag.rowSpan, 2);
}

TEST(ReadingOrder, PlanTagsCarryTheirMarksInOrder) {
    auto inspection = untagged({contentItem("c1"), contentItem("c2", "image")});
    (*inspection.content)[0].text = "Hello";
    (*inspection.content)[1].page = 3;
    inspection.nodes = {node("t", "P")};
    inspection.nodeMarks = {{"t", {PDFMark{{}, "text", "own", {}, "r1"}}},
                            {"m", {PDFMark{2, "text", "merged", {}, "r2"}}}};
    auto item = element("t", "P", {}, {"c2", "ghost", "c1"});
    item.merges = Ids{"m"};
    PDFEdits edits;
    edits.structure = Plan{item};
    const ReadingTag tag = ReadingOrder::tags(inspection, edits).at(0);
    std::vector<std::string> texts;
    for (const PDFMark& mark : tag.marks)
        texts.push_back(mark.text + ":" + mark.kind);
    EXPECT_EQ(texts, (Ids{"own:text", "merged:text", ":image", "Hello:text"}));
    EXPECT_EQ(tag.page, std::nullopt); // the node has no page, and the first mark none either
    EXPECT_EQ(tag.rowSpan, 1);
    EXPECT_EQ(tag.text(), "own merged Hello");
}

TEST(ReadingOrder, PageFallsBackToTheFirstMark) {
    auto inspection = document();
    inspection.nodes[1].page = 4;
    inspection.nodeMarks = {
        {"s", {PDFMark{7, "text", "a", {}, {}}, PDFMark{8, "text", "b", {}, {}}}}};
    const auto tags = ReadingOrder::tags(inspection, {});
    EXPECT_EQ(tags[0].page, std::nullopt);
    EXPECT_EQ(tags[1].page, 4);
    EXPECT_EQ(tags[2].page, 7);
}

TEST(ReadingTag, TextJoinsTheNonEmptyTextMarks) {
    ReadingTag tag;
    tag.marks = {PDFMark{{}, "text", "Hello", {}, {}}, PDFMark{{}, "image", "x", {}, {}},
                 PDFMark{{}, "text", "", {}, {}},      PDFMark{{}, "Text", "no", {}, {}},
                 PDFMark{{}, "text ", "no", {}, {}},   PDFMark{{}, "text", " world", {}, {}}};
    EXPECT_EQ(tag.text(), "Hello  world");
}

TEST(ReadingOrder, AVeryDeepChainIsWalkedWithoutRecursion) {
    constexpr int depth = 100'000;
    Plan plan{element("0", "Div")};
    for (int index = 1; index < depth; ++index)
        plan.push_back(element(std::to_string(index), "Div", std::to_string(index - 1)));
    PDFEdits edits;
    edits.structure = std::move(plan);
    const auto tags = ReadingOrder::tags(PDFInspection::emptyState(), edits);
    ASSERT_EQ(tags.size(), std::size_t{depth});
    EXPECT_EQ(tags.back().depth, depth - 1);
}

} // namespace
} // namespace pelorin
