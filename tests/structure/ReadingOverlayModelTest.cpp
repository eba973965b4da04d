#include "core/structure/ReadingOverlayModel.h"

#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

using namespace test;

PDFMark mark(std::int64_t page, const std::string& text = "t") {
    return {page, "text", text, {}, {}};
}

// Doc > [sect > [h (3 marks), deco (Artifact), p], bare (no marks), q]; the document and the
// section have no marks of their own.
PDFInspection overlayDocument() {
    auto inspection =
        tagged({node("doc", "Document"), node("sect", "Sect", "doc"), node("h", "H1", "sect"),
                node("deco", "Artifact", "sect"), node("p", "P", "sect"), node("bare", "P", "doc"),
                node("q", "P", "doc")});
    inspection.nodeMarks = {{"h", {mark(2), mark(3), mark(3)}},
                            {"deco", {mark(1, "Page 1")}},
                            {"p", {mark(4)}},
                            {"q", {mark(5)}}};
    inspection.unmarked = std::vector<PDFMark>{mark(9, "loose")};
    return inspection;
}

TEST(ReadingOverlayModel, NumbersTagsWithMarksAndListsUntaggedContentLast) {
    const ReadingOverlayModel model(overlayDocument(), {});
    EXPECT_EQ(model.sequence(), (Ids{"h", "p", "q"}));
    std::vector<std::string> entries;
    for (const auto& entry : model.entries())
        entries.push_back(entry.id + "=" + (entry.number ? std::to_string(*entry.number) : "-") +
                          " " + entry.role);
    EXPECT_EQ(entries, (Ids{"h#0=1 H1", "h#1=1 H1", "h#2=1 H1", "p#0=2 P", "q#0=3 P",
                            "untagged#0=- Untagged"}));
    EXPECT_TRUE(model.entries().back().isUntagged());
    EXPECT_EQ(model.reason(), std::nullopt);
}

TEST(ReadingOverlayModel, NumbersAndStepsThroughTheSequence) {
    const ReadingOverlayModel model(overlayDocument(), {});
    EXPECT_EQ(model.number("p"), 2);
    EXPECT_EQ(model.number("h#0"), std::nullopt);
    EXPECT_EQ(model.number(std::nullopt), std::nullopt);
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    const std::tuple<std::optional<std::string>, std::int64_t, std::optional<std::string>> steps[] =
        {
            {"h", 1, "p"},
            {"h", 2, "q"},
            {"q", 1, std::nullopt},
            {"h", -1, std::nullopt},
            {std::nullopt, -1, "q"},
            {"bare", 1, "h"},
            {"bare", 0, "h"},
            {"p", most, std::nullopt},
            {"p", least, std::nullopt},
        };
    for (const auto& [from, offset, to] : steps)
        EXPECT_EQ(model.step(from, offset), to) << from.value_or("-") << " " << offset;
    EXPECT_EQ(ReadingOverlayModel(PDFInspection::emptyState(), {}).step("h", 1), std::nullopt);
}

TEST(ReadingOverlayModel, HighlightsATagWithItsDescendants) {
    const ReadingOverlayModel model(overlayDocument(), {});
    EXPECT_TRUE(model.highlighted("doc").empty());
    EXPECT_TRUE(model.rootsContains("doc"));
    EXPECT_EQ(model.highlighted("sect"), (std::set<std::string>{"sect", "h", "deco", "p"}));
    EXPECT_EQ(model.highlighted("elsewhere"), (std::set<std::string>{"elsewhere"}));
    EXPECT_TRUE(model.highlighted(std::nullopt).empty());
    EXPECT_EQ(model.firstPage("sect"), 2);
    EXPECT_EQ(model.firstPage("deco"), std::nullopt); // its marks are in no entry
    EXPECT_EQ(model.firstPage("doc"), std::nullopt);
}

TEST(ReadingOverlayModel, APlanForAnUntaggedPDFListsItsUnassignedContent) {
    auto inspection =
        untagged({contentItem("c1"), contentItem("c2"),
                  contentItem("c3", "text", {{contentItem("r1"), contentItem("r2")}}),
                  contentItem("c4", "text", {{contentItem("r3"), contentItem("r4")}})});
    inspection.unmarked = std::vector<PDFMark>{mark(1, "ignored")};
    PDFEdits edits;
    edits.structure =
        Plan{element("D", "Document", {}, {"c1"}), element("p", "P", "D", {"r1", "r2", "r3"})};
    const ReadingOverlayModel model(inspection, edits);
    std::vector<std::string> untagged;
    for (const auto& entry : model.entries())
        if (entry.isUntagged())
            untagged.push_back(entry.id);
    // c2 is unassigned, c3 is covered by its runs, and of c4 only the run r4 is left.
    EXPECT_EQ(untagged, (Ids{"untagged#0", "untagged#1"}));
    EXPECT_EQ(model.entries().back().mark.text, "");
    EXPECT_EQ(model.reason(), std::nullopt);
}

TEST(ReadingOverlayModel, ReasonSaysWhyTagsCannotBePlaced) {
    constexpr const char* fixed = "This project was inspected before page mapping existed. "
                                  "Reopen the PDF to map its tags.";
    PDFInspection withMarks = PDFInspection::emptyState();
    withMarks.marksReason = "";
    PDFInspection old = withMarks;
    old.nodeMarks.reset();
    PDFInspection explained = old;
    explained.marksReason = "The page content could not be read.";
    PDFEdits planned;
    planned.structure = Plan{};
    EXPECT_EQ(ReadingOverlayModel(withMarks, {}).reason(), std::nullopt);
    EXPECT_EQ(ReadingOverlayModel(old, {}).reason(), fixed);
    EXPECT_EQ(ReadingOverlayModel(old, planned).reason(), std::nullopt);
    EXPECT_EQ(ReadingOverlayModel(explained, planned).reason(), *explained.marksReason);
}

} // namespace
} // namespace pelorin
