// What the reading-order strip shows and which tags its step commands select.

#include "Pelorin/model/panels/ReadingOrderStripState.h"

#include "tests/model_document/ModelProjects.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// A document root without page content of its own over `count` paragraphs p1, p2, … with one
// mark each; `mapped` false leaves out the marked-content section, as inspections made before
// page mapping did.
PDFInspection paragraphs(int count, bool mapped = true) {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.nodes.push_back(node("doc", "Document"));
    std::map<std::string, std::vector<PDFMark>> marks;
    for (int i = 1; i <= count; ++i) {
        const std::string id = "p" + std::to_string(i);
        inspection.nodes.push_back(node(id, "P", "doc"));
        marks[id] = {PDFMark{1, "text", "Paragraph " + std::to_string(i), {}, {}}};
    }
    if (mapped)
        inspection.nodeMarks = std::move(marks);
    else
        inspection.nodeMarks.reset();
    return inspection;
}

constexpr const char* closing = "Click a tag to select it. Ctrl-drag selects text.";

TEST(ReadingOrderStripState, PositionAndStepCandidates) {
    struct Case {
        const char* name;
        int tags;
        std::optional<std::string> selected;
        bool linked;
        std::string position;
        std::optional<std::string> previous, next;
    };
    const Case cases[] = {
        {"empty sequence", 0, std::nullopt, true, "0 tags with page content", std::nullopt,
         std::nullopt},
        {"nothing selected", 12, std::nullopt, true, "12 tags with page content", "p12", "p1"},
        {"one tag", 1, std::nullopt, true, "1 tag with page content", "p1", "p1"},
        {"first selected", 12, "p1", true, "Tag 1 of 12 selected", std::nullopt, "p2"},
        {"middle selected", 12, "p5", true, "Tag 5 of 12 selected", "p4", "p6"},
        {"last selected: no wrap", 12, "p12", true, "Tag 12 of 12 selected", "p11", std::nullopt},
        {"root is not in the sequence", 12, "doc", true, "12 tags with page content", "p12", "p1"},
        {"unknown id", 12, "gone", true, "12 tags with page content", "p12", "p1"},
        {"not linked", 12, "p5", false, "Tag 5 of 12 selected", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ReadingOverlayModel model(paragraphs(c.tags), {});
        const ReadingOrderStripState state =
            ReadingOrderStripState::of(model, c.selected, c.linked, {});
        EXPECT_EQ(state.position, c.position) << c.name;
        EXPECT_EQ(state.previous, c.previous) << c.name;
        EXPECT_EQ(state.next, c.next) << c.name;
    }
}

// A checked output's tag that has no element in the draft is stepped over.
TEST(ReadingOrderStripState, StepsGoPastATagWithoutAnElement) {
    PDFInspection inspection = paragraphs(4);
    for (PDFNode& tag : inspection.nodes)
        if (tag.id == "p3")
            tag.id = "unlinked p3";
    auto marks = inspection.nodeMarks->extract("p3");
    marks.key() = "unlinked p3";
    inspection.nodeMarks->insert(std::move(marks));
    const ReadingOverlayModel model(inspection, {});
    ASSERT_EQ(model.sequence().size(), 4u);
    EXPECT_EQ(ReadingOrderStripState::of(model, "p2", true, {}).next, "p4");
    EXPECT_EQ(ReadingOrderStripState::of(model, "p4", true, {}).previous, "p2");
}

TEST(ReadingOrderStripState, LegendExplainsThePageInOrder) {
    const std::string counts =
        "This page: 3 tags numbered, 2 untagged items marked \"Untagged\" with diagonal lines.";
    const std::string unplaced = "1 item has no verified position and is not drawn.";
    const std::optional<std::string> reason =
        ReadingOverlayModel(paragraphs(2, false), {}).reason();
    ASSERT_TRUE(reason);
    struct Case {
        const char* name;
        ReadingOverlaySummary summary;
        bool mapped;
        bool linked;
        std::string legend;
    };
    const Case cases[] = {
        {"every part placed", {3, 2, 0}, true, true, counts + ' ' + closing},
        {"one unplaced item", {3, 2, 1}, true, true, counts + ' ' + unplaced + ' ' + closing},
        {"one of each",
         {1, 1, 0},
         true,
         true,
         std::string("This page: 1 tag numbered, 1 untagged item marked \"Untagged\" with "
                     "diagonal lines. ") +
             closing},
        {"nothing reported yet",
         {},
         true,
         true,
         std::string("This page: 0 tags numbered, 0 untagged items marked \"Untagged\" with "
                     "diagonal lines. ") +
             closing},
        {"incomplete model and checked output not linked",
         {3, 2, 1},
         false,
         false,
         counts + ' ' + unplaced + ' ' + *reason + ' ' + ReadingOrderStripState::notLinked + ' ' +
             closing},
    };
    for (const Case& c : cases) {
        const ReadingOverlayModel model(paragraphs(2, c.mapped), {});
        EXPECT_EQ(ReadingOrderStripState::of(model, std::nullopt, c.linked, c.summary).legend,
                  c.legend)
            << c.name;
    }
}

} // namespace
} // namespace pelorin::test
