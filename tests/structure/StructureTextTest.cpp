#include "core/structure/StructureText.h"

#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;
using Kind = StructureText::PreviewRow::Kind;

PDFContentItem textItem(const std::string& id, const std::string& text) {
    PDFContentItem item = contentItem(id);
    item.text = text;
    return item;
}

StructureItem described(const std::string& id, const std::string& role,
                        std::optional<std::string> parent, const std::string& alt) {
    StructureItem item = element(id, role, std::move(parent));
    item.alt = alt;
    return item;
}

// Row summaries: id, depth, kind and text.
std::vector<std::string> rowsOf(const StructureText& text) {
    std::vector<std::string> rows;
    for (const auto& row : text.preview()) {
        const char* kind = row.kind == Kind::text    ? "text"
                           : row.kind == Kind::group ? "group"
                                                     : "missing";
        rows.push_back(row.id + "@" + std::to_string(row.depth) + " " + kind + " " + row.text);
    }
    return rows;
}

TEST(StructureText, OwnTextTakesReplacementsAsTheyStandElseCleanedContent) {
    auto inspection = untagged(
        {textItem("c1", "Hello\n"), textItem("c2", "  world"), textItem("c1", "not the first")});
    inspection.nodes = {node("m", "P"), node("labelled", "P"), node("merged", "Span")};
    inspection.nodes[1].label = " Tag label ";
    inspection.nodeMarks = {
        {"m", {PDFMark{{}, "text", "mark", {}, {}}, PDFMark{{}, "annotation", "note", {}, {}}}},
        {"merged", {PDFMark{{}, "link", "merged", {}, {}}}}};
    auto actual = element("actual", "P", {}, {"c1"});
    actual.actualText = "  two  spaces ";
    actual.alt = "not this";
    auto alt = element("alt", "P", {}, {"c1"});
    alt.actualText = "";
    alt.alt = "Alt";
    auto marked = element("m", "P", {}, {"c1", "missing", "c2"});
    marked.merges = Ids{"merged"};
    const StructureText text(
        {actual, alt, marked, element("labelled", "P"), element("nothing", "P")}, inspection);
    const std::pair<const char*, const char*> cases[] = {
        {"actual", "  two  spaces "}, {"alt", "Alt"},  {"m", "Hello world mark merged"},
        {"labelled", " Tag label "},  {"nothing", ""},
    };
    for (const auto& [id, own] : cases)
        EXPECT_EQ(text.own().at(id), own) << id;
}

TEST(StructureText, InlineChildrenReadAsOneRowOtherChildrenAsTheirOwn) {
    const Plan plan{element("S", "Sect"),
                    described("inline", "P", "S", "Start"),
                    described("span", "Span", "inline", "middle"),
                    described("link", "Link", "inline", "end"),
                    element("mixed", "P", "S"),
                    described("span2", "Span", "mixed", "words"),
                    element("figure", "Figure", "mixed"),
                    element("empty", "P", "S")};
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(rowsOf(text), (Ids{"S@0 group ", "inline@1 text Start middle end", "mixed@1 group ",
                                 "span2@2 text words", "figure@2 missing ", "empty@1 missing "}));
    EXPECT_EQ(text.combined().at("S"), "Start middle end words");
    EXPECT_EQ(text.depth("link"), 2);
    EXPECT_EQ(text.depth("nowhere"), std::nullopt);
}

TEST(StructureText, ArtifactsGiveNoRowsButKeepDepthsAndText) {
    const Plan plan{described("p", "P", {}, "Body"), described("a", "Artifact", "p", "Page 3"),
                    described("below", "Span", "a", "x")};
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(rowsOf(text), (Ids{"p@0 text Body"}));
    EXPECT_EQ(text.depth("below"), 2);
    EXPECT_EQ(text.label(plan[0]), "Body Page 3 x");
}

TEST(StructureText, DepthsAndRowsStopBelowNinetyNineLevels) {
    Plan plan{element("0", "Sect")};
    for (int level = 1; level <= 100; ++level)
        plan.push_back(element(std::to_string(level), "Sect", std::to_string(level - 1)));
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(text.depth("99"), 99);
    EXPECT_EQ(text.depth("100"), std::nullopt);
    EXPECT_EQ(text.preview().size(), 100u);
    EXPECT_EQ(text.preview().back().kind, Kind::group);
}

TEST(StructureText, CyclesGetTextsButNoDepthOrRow) {
    const Plan plan{described("x", "P", "y", "ex"), described("y", "Div", "x", "why"),
                    described("r", "P", "nowhere", "root")};
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(text.combined().at("x"), "ex why");
    EXPECT_EQ(text.combined().at("y"), "why");
    EXPECT_EQ(rowsOf(text), (Ids{"r@0 text root"}));
    EXPECT_EQ(text.depths().size(), 1u);
}

TEST(StructureText, CombinedTextIsCutAtSixHundredCharacters) {
    // "e" with a combining acute accent is one user-perceived character of three bytes.
    std::string long_;
    for (int index = 0; index < 700; ++index)
        long_ += "e\xCC\x81";
    const Plan plan{described("p", "P", {}, long_), described("s", "Span", "p", "tail")};
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(text.own().at("p"), long_);
    EXPECT_EQ(text.combined().at("p"), long_.substr(0, 600 * 3));
}

TEST(StructureText, WideParentsTakeTheirFirstSixHundredCharacters) {
    Plan plan{element("root", "Div")};
    std::string expected;
    for (int index = 0; index < 2'000; ++index) {
        const std::string id = std::to_string(index % 10);
        plan.push_back(described("s" + std::to_string(index), "Span", "root", id));
        expected += (index ? " " : "") + id;
    }
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(text.combined().at("root"), expected.substr(0, 600));
}

TEST(StructureText, LabelsNameTheWholeDocument) {
    const Plan plan{element("D", "Document"), described("inner", "Document", "D", "Inner")};
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(text.label(plan[0]), "Whole document");
    EXPECT_EQ(text.label(plan[1]), "Inner");
    EXPECT_EQ(text.label(element("elsewhere", "P")), "");
}

TEST(StructureText, AVeryDeepChainIsReadWithoutRecursion) {
    constexpr int depth = 100'000;
    Plan plan{element("0", "Div")};
    for (int index = 1; index < depth; ++index)
        plan.push_back(element(std::to_string(index), "Span", std::to_string(index - 1)));
    plan.back().alt = "leaf";
    plan[1].alt = "top";
    const StructureText text(plan, PDFInspection::emptyState());
    EXPECT_EQ(text.combined().size(), std::size_t{depth});
    EXPECT_EQ(text.combined().at("0"), "top leaf");
    EXPECT_EQ(text.depths().size(), 100u);
    // Too deep to be all inline: each level to 99 gives a row of its own.
    EXPECT_EQ(text.preview().size(), 100u);
}

} // namespace
} // namespace pelorin
