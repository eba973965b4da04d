/*
 * Checks how hidden lines are explained, traced to page content and turned into artifacts. Lines
 * are compared with the recorded invisible text, and with content items, through a key that
 * ignores case, spacing and punctuation. The comparison with invisible text accepts containment,
 * while the one with content items needs a single exact match on the same page. The last group of
 * tests runs on a structure plan and checks that one text can be moved into an artifact without
 * disturbing its neighbours.
 */
#include "core/checks/HiddenText.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using Cause = HiddenFinding::Cause;
using test::contentItem;
using test::element;
using test::Ids;

// Only the invisible texts and the reason matter to these tests, so the first two members stay
// empty. A reason that is not empty marks the facts as unavailable.
AdvisoryFacts factsWith(std::vector<AdvisoryFacts::Invisible> invisible, std::string reason = "") {
    return AdvisoryFacts{{}, {}, std::move(invisible), std::move(reason)};
}

TEST(HiddenText, KeysKeepLettersMarksAndDigits) {
    // The colon, the comma, the spaces and the euro sign all drop out, which leaves the same key
    // as the plain spelling below.
    EXPECT_EQ(HiddenText::key("Total: 1,250 \xE2\x82\xAC"), "total1250");
    EXPECT_EQ(HiddenText::key("total 1250"), "total1250");
    EXPECT_EQ(HiddenText::key("...!"), "");
}

TEST(HiddenText, Classification) {
    const std::vector<HiddenLine> lines{{"3:0", 3, "Chapter 1"}, {"4:0", 4, "Chapter 1"},
                                        {"3:1", 3, "world"},     {"3:2", 3, "---"},
                                        {"5:0", 5, "Plain run"}, {"5:1", 5, "Other"}};
    const auto report = HiddenText::classify(lines, factsWith({{3, true, "CHAPTER 1."},
                                                               {3, true, "hello"},
                                                               {3, true, "world"},
                                                               {5, false, "plain RUN"},
                                                               {3, false, "Chapter 1 world"}}));
    EXPECT_TRUE(report.factsAvailable);
    EXPECT_EQ(report.ocrLines, 2) << "Chapter 1 and world on page 3; over-image wins";
    ASSERT_EQ(report.items.size(), 4u);
    EXPECT_EQ(report.items[0].line.id, "4:0");
    EXPECT_EQ(report.items[0].cause, Cause::matchesBackground);
    EXPECT_EQ(report.items[1].cause, Cause::matchesBackground) << "an empty key never matches";
    EXPECT_EQ(report.items[2].cause, Cause::invisibleMode);
    EXPECT_EQ(report.items[3].cause, Cause::matchesBackground);

    const auto substring =
        HiddenText::classify({{"1:0", 1, "world"}}, factsWith({{1, true, "helloworldwide"}}));
    EXPECT_EQ(substring.ocrLines, 1);

    // Missing facts and facts with a reason are treated alike. Every line is listed with an
    // unknown cause, and not even a matching over-image text is counted as OCR.
    for (const auto& facts : {std::optional<AdvisoryFacts>{},
                              std::optional(factsWith({{3, true, "Chapter 1"}}, "No facts."))}) {
        const auto unknown = HiddenText::classify(lines, facts);
        EXPECT_FALSE(unknown.factsAvailable);
        EXPECT_EQ(unknown.ocrLines, 0);
        ASSERT_EQ(unknown.items.size(), lines.size());
        EXPECT_EQ(unknown.items[0].cause, Cause::unknown);
    }
    // Facts with no invisible text and no reason explain no line away, so all of them remain as
    // findings.
    EXPECT_EQ(HiddenText::classify(lines, factsWith({})).items.size(), lines.size());
}

TEST(HiddenText, CauseTexts) {
    for (const auto cause : {Cause::invisibleMode, Cause::matchesBackground, Cause::unknown}) {
        EXPECT_EQ(HiddenFinding::causeFrom(HiddenFinding::text(cause)), cause);
    }
    // Only the full wording made by text() is parsed, so this bare word does not give
    // Cause::unknown.
    EXPECT_FALSE(HiddenFinding::causeFrom("unknown"));
}

PDFContentItem textItem(const std::string& id, const std::string& text, std::int64_t page = 1) {
    auto item = contentItem(id);
    item.text = text;
    item.page = page;
    return item;
}

TEST(HiddenText, ContentItemNeedsOneExactKeyMatch) {
    // Items b and c share the key "twice" on page 1, which makes that line ambiguous and leaves it
    // without an item. "Total 1250" occurs on both pages, and the line's page picks between a and
    // d. The child shows that nested items are searched too.
    auto inspection =
        test::untagged({textItem("a", "Total: 1,250"), textItem("b", "Twice"),
                        textItem("c", "twice!"), textItem("d", "Total 1250", 2),
                        contentItem("box", "text", std::vector{textItem("child", "Inner words")})});
    struct Case {
        HiddenLine line;
        const char* item;
    };
    const std::vector<Case> cases{
        {{"1", 1, "total 1250"}, "a"},
        {{"2", 2, "total 1250"}, "d"},
        {{"3", 1, "twice"}, "none"},
        {{"4", 1, "total"}, "none"}, // whole keys, not containment
        {{"5", 1, "inner words"}, "child"},
        {{"6", 1, "..."}, "none"},
    };
    const auto id = [](const std::optional<PDFContentItem>& item) {
        return item ? item->id : std::string("none");
    };
    std::vector<HiddenLine> lines;
    for (const Case& row : cases) {
        EXPECT_EQ(id(HiddenText::contentItem(row.line, inspection)), row.item) << row.line.text;
        lines.push_back(row.line);
    }
    // All lines at once find the same items, in the lines' order.
    const auto items = HiddenText::contentItems(lines, inspection);
    // The batch result has one slot per line, empty where nothing matched, so callers can pair the
    // two lists by index.
    ASSERT_EQ(items.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(id(items[index]), cases[index].item) << cases[index].line.text;
}

TEST(HiddenText, ArtifactBarriers) {
    // Existing tags are a barrier even when page content is present.
    auto tagged = test::tagged({test::node("1 0 R", "P")});
    tagged.content = std::vector{textItem("a", "x")};
    EXPECT_EQ(HiddenText::artifactBarrier(tagged),
              "This PDF is already tagged, and this version cannot turn existing tagged content "
              "into an artifact. Leave it, or fix the source document.");
    auto empty = test::untagged({});
    // An empty reason falls back to the general sentence; a reason with text, as set further down,
    // is passed on unchanged.
    empty.authoringReason = "";
    EXPECT_EQ(HiddenText::artifactBarrier(empty),
              "This PDF's page content is not available for structure authoring.");
    empty.authoringReason = "The engine could not read the page content.";
    EXPECT_EQ(HiddenText::artifactBarrier(empty), "The engine could not read the page content.");
    EXPECT_FALSE(HiddenText::artifactBarrier(test::untagged({textItem("a", "x")})));
}

// The tests address plan elements by position: 0 is Doc, 1 to 3 are P1 to P3 and 4 is the figure.
// P3 refers to the container "box", not to its children k1 to k3, so marking a single child means
// breaking up that reference. Each test gets a fresh copy and may change it.
class MarkingArtifact : public ::testing::Test {
protected:
    PDFInspection inspection = test::untagged(
        {textItem("a", "One"), textItem("b", "Two"), textItem("c", "Three"), textItem("d", "Alone"),
         contentItem("box", "text",
                     std::vector{textItem("k1", "First"), textItem("k2", "Second"),
                                 textItem("k3", "Third")}),
         contentItem("fig", "image")});
    test::Plan plan{element("Doc", "Document"), element("P1", "P", "Doc", {"a", "b", "c"}),
                    element("P2", "P", "Doc", {"d"}), element("P3", "P", "Doc", {"box"}),
                    element("F", "Figure", "Doc", {"fig"})};
};

TEST_F(MarkingArtifact, WholeElementBecomesTheArtifact) {
    plan[2].alt = "alt";
    // "d" is all that P2 holds, so P2 itself changes role and no element is added. Its alternative
    // text is dropped along with the old role.
    const auto [changed, selected] = HiddenText::markingArtifact("d", plan, inspection);
    EXPECT_EQ(selected, "P2");
    EXPECT_EQ(changed[2].role, "Artifact");
    EXPECT_FALSE(changed[2].alt);
    EXPECT_EQ(changed.size(), plan.size());
}

TEST_F(MarkingArtifact, PartOfAnElementMovesToANewSibling) {
    const auto [changed, selected] = HiddenText::markingArtifact("b", plan, inspection);
    // The new element lands directly after P1 under the same parent, with a fresh UUID as its id.
    // That id is returned as the selection.
    EXPECT_EQ(test::idsOf(changed)[2], selected);
    EXPECT_EQ(changed[1].content, (Ids{"a", "c"}));
    EXPECT_EQ(changed[2].role, "Artifact");
    EXPECT_EQ(changed[2].parent, "Doc");
    EXPECT_EQ(changed[2].content, Ids{"b"});
    EXPECT_TRUE(Uuid::parse(selected));
}

TEST_F(MarkingArtifact, ChildOfAContainerSplitsTheContainer) {
    const auto [changed, selected] = HiddenText::markingArtifact("k2", plan, inspection);
    // The reference to the container is replaced by its remaining children, since keeping "box"
    // would still cover k2. The artifact follows at index 4, which moves the figure to index 5.
    EXPECT_EQ(changed[3].content, (Ids{"k1", "k3"}));
    EXPECT_EQ(changed[4].id, selected);
    EXPECT_EQ(changed[4].content, Ids{"k2"});
}

TEST_F(MarkingArtifact, Refusals) {
    // Each changed copy spoils one condition of the case that succeeds above. Here P2 becomes a
    // table cell, and in the next copy it gains a child element.
    auto cell = plan;
    cell[2].role = "TD";
    auto parent = plan;
    parent.push_back(element("S", "Span", "P2"));
    struct Case {
        const char* id;
        test::Plan plan;
        const char* sentence;
    };
    // The first two rows differ in where the text is missing: "gone" is unknown to the inspection,
    // while "d" exists there but has no place in the plan. The figure row is refused although
    // "fig" is that element's only content.
    const Case cases[] = {
        {"gone", plan, "That text is no longer in this PDF's content list."},
        {"d",
         {element("Doc", "Document")},
         "That text is not in the current plan. Choose it in Structure workspace."},
        {"fig", plan,
         "That text sits inside a container or table cell. Rearrange it in Structure workspace "
         "first."},
        {"d", cell,
         "That text sits inside a container or table cell. Rearrange it in Structure workspace "
         "first."},
        {"d", parent,
         "That text sits inside a container or table cell. Rearrange it in Structure workspace "
         "first."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::sentenceOf([&] { HiddenText::markingArtifact(c.id, c.plan, inspection); }),
                  c.sentence)
            << c.id;
    }
}

} // namespace
} // namespace pelorin
