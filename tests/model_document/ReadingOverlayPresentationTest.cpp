// What the reading-order overlay shows on a page, decided without a window: the selection note,
// the summary, the draw plan with its badges, the accessibility elements and the pick under a
// point.

#include "Pelorin/model/panels/ReadingOverlayPresentation.h"
#include "core/structure/ReadingGeometry.h"
#include "tests/model_document/OverlayFixture.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

namespace Presentation = ReadingOverlayPresentation;

std::vector<ReadingRegion> regionsOn(std::int64_t page) {
    return ReadingGeometry::regions(page, *overlayModel(), {0, 0, 612, 792}, u"",
                                    [](const TextRange&) { return std::vector<PageRectangle>{}; })
        .regions;
}

std::set<std::string> highlightedFor(const std::optional<std::string>& tag) {
    return overlayModel()->highlighted(tag);
}

std::vector<std::string> badgeTexts(const ReadingOverlayDrawPlan& plan) {
    std::vector<std::string> texts;
    for (const ReadingRegionBadge& badge : plan.badges)
        texts.push_back(badge.text);
    return texts;
}

std::vector<double> alphas(const ReadingOverlayDrawPlan& plan) {
    std::vector<double> found;
    for (const ReadingRegionDrawing& region : plan.tagged)
        found.push_back(region.fillAlpha);
    return found;
}

TEST(ReadingOverlayPresentation, TheNoteSaysWhereASelectionOffThisPageIs) {
    struct Case {
        std::optional<std::string> selected;
        bool linked;
        std::int64_t page;
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {"h", true, 1, std::nullopt}, // visible here
        {"f", true, 1, "The selected element is on page 7."},
        {"lost", true, 1,
         "This element is on this page, but its exact position could not be confirmed."},
        {"bare", true, 1, "This element has no page content of its own."},
        {"doc", true, 1, std::nullopt}, // a root without a reading position
        {"s", true, 1, std::nullopt},   // its descendant shows here
        {"s", true, 2, "The selected element is on page 1."},
        {"f", false, 1, std::nullopt}, // not linked
        {std::nullopt, true, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const ReadingOverlayContext context = overlayContext({c.selected, false, c.linked});
        EXPECT_EQ(Presentation::selectionNote(context, highlightedFor(c.selected),
                                              regionsOn(c.page), c.page),
                  c.note)
            << c.selected.value_or("none") << " on page " << c.page;
    }
}

TEST(ReadingOverlayPresentation, TheSummaryCountsDistinctTagsUntaggedRegionsAndUnplacedEntries) {
    const ReadingGeometry::PageRegions placed =
        ReadingGeometry::regions(1, *overlayModel(), {0, 0, 612, 792}, u"",
                                 [](const TextRange&) { return std::vector<PageRectangle>{}; });
    ASSERT_EQ(placed.regions.size(), 5u) << "h, p twice, sp and the footer";
    EXPECT_EQ(placed.unverified, 1) << "lost";
    EXPECT_EQ(Presentation::summary(placed.regions, placed.unverified),
              (ReadingOverlaySummary{3, 1, 1}));
    EXPECT_EQ(Presentation::summary({}, 0), ReadingOverlaySummary{});
}

// A tag id, or none for null.
std::optional<std::string> tagOrNone(const char* tag) {
    return tag ? std::optional<std::string>(tag) : std::nullopt;
}

TEST(ReadingOverlayPresentation, TheDrawPlanFollowsShowAllSelectionAndHover) {
    struct Case {
        const char* name;
        const char* selected;
        bool showAll;
        bool linked;
        const char* hovered;
        std::vector<double> alphas;
        std::vector<std::string> badges;
        std::size_t untagged;
    };
    // The figure, on another page, holds position 3.
    const std::vector<std::string> numbered{"1", "2", "4", "Untagged"};
    const std::vector<std::string> selectedP{"1", "2 selected", "4", "Untagged"};
    const Case cases[] = {
        {"show all, nothing selected",
         nullptr,
         true,
         true,
         nullptr,
         {0.08, 0.08, 0.08, 0.08},
         numbered,
         1},
        {"show all, p selected and h hovered",
         "p",
         true,
         true,
         "h",
         {0.14, 0.28, 0.28, 0.08},
         selectedP,
         1},
        {"only the selection, nothing selected", nullptr, false, true, nullptr, {}, {}, 0},
        {"only the selection, h hovered", nullptr, false, true, "h", {0.14}, {"Heading 2"}, 0},
        {"only the selection, the section selected: its descendant is lit without a badge",
         "s",
         false,
         true,
         nullptr,
         {0.28},
         {},
         0},
        {"only the selection, a hovered descendant of it gets no badge",
         "s",
         false,
         true,
         "sp",
         {0.28},
         {},
         0},
        {"only the selection, p selected",
         "p",
         false,
         true,
         nullptr,
         {0.28, 0.28},
         {"Paragraph"},
         0},
        {"not linked: no highlight, no hover", "p", false, false, "h", {}, {}, 0},
        {"not linked, show all", "p", true, false, "h", {0.08, 0.08, 0.08, 0.08}, selectedP, 1},
    };
    for (const Case& c : cases) {
        const ReadingOverlayContext context =
            overlayContext({tagOrNone(c.selected), c.showAll, c.linked});
        const ReadingOverlayDrawPlan plan = Presentation::drawPlan(
            context, highlightedFor(tagOrNone(c.selected)), tagOrNone(c.hovered), regionsOn(1));
        EXPECT_EQ(alphas(plan), c.alphas) << c.name;
        EXPECT_EQ(badgeTexts(plan), c.badges) << c.name;
        EXPECT_EQ(plan.untagged.size(), c.untagged) << c.name;
    }
}

TEST(ReadingOverlayPresentation, ATagWithSeveralRegionsGetsOneBadgeAtItsFirstRegion) {
    const ReadingOverlayDrawPlan plan = Presentation::drawPlan(
        overlayContext({std::nullopt, true, true}), {}, std::nullopt, regionsOn(1));
    ASSERT_EQ(plan.badges.size(), 4u);
    EXPECT_EQ(plan.badges[1].text, "2");
    EXPECT_EQ(plan.badges[1].at, (PageRectangle{100, 600, 200, 80}));
    EXPECT_TRUE(plan.badges[3].untagged);
    EXPECT_TRUE(plan.tagged[1].highlighted == false);
}

TEST(ReadingOverlayPresentation, ElementsAreLabelledButtonsWhileLinkedElseStaticText) {
    const std::vector<ReadingRegionElement> all = Presentation::elements(
        overlayContext({"p", true, true}), highlightedFor("p"), regionsOn(1));
    std::vector<std::string> labels;
    for (const ReadingRegionElement& element : all)
        labels.push_back(element.label);
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Reading position 1, H2: Garden report",
                          "Reading position 2, P, selected: First part",
                          "Reading position 2, P, selected: Second part",
                          "Reading position 4, P: Inside the section",
                          "Untagged text: Footer",
                      }));
    EXPECT_EQ(all[0].pressTag, "h");
    EXPECT_EQ(all[4].pressTag, std::nullopt);

    const std::vector<ReadingRegionElement> tagsOnly =
        Presentation::elements(overlayContext({std::nullopt, false, false}), {}, regionsOn(1));
    ASSERT_EQ(tagsOnly.size(), 4u) << "untagged content only while every region is shown";
    for (const ReadingRegionElement& element : tagsOnly)
        EXPECT_EQ(element.pressTag, std::nullopt) << "static text while not linked";
}

TEST(ReadingOverlayPresentation, ATagWithoutAReadingPositionIsDrawnWithoutBadgeAsUntagged) {
    std::vector<ReadingRegion> regions = regionsOn(1);
    regions[0].entry.number.reset();
    const ReadingOverlayContext context = overlayContext({std::nullopt, true, true});
    const ReadingOverlayDrawPlan plan = Presentation::drawPlan(context, {}, std::nullopt, regions);
    EXPECT_EQ(plan.tagged.size(), 4u) << "still drawn";
    EXPECT_EQ(badgeTexts(plan), (std::vector<std::string>{"2", "4", "Untagged"}));
    const std::vector<ReadingRegionElement> made = Presentation::elements(context, {}, regions);
    EXPECT_EQ(made[0].label, "Untagged text: Garden report");
    EXPECT_EQ(made[0].pressTag, std::nullopt);
}

// A region without text (a rule, a picture, a link's annotation) is named by what it shows: a
// reading position that says only its role reads as empty.
TEST(ReadingOverlayPresentation, AnElementWithoutTextIsNamedByWhatItShows) {
    const struct {
        const char* kind;
        const char* text;
        const char* tagged;
        const char* untagged;
    } cases[] = {
        {"graphic", "", "Reading position 1, H2, graphic", "Untagged graphic"},
        {"image", "", "Reading position 1, H2, image", "Untagged image"},
        {"link", "", "Reading position 1, H2, link", "Untagged link"},
        {"form", "", "Reading position 1, H2, form field", "Untagged form field"},
        {"text", " \n", "Reading position 1, H2, text", "Untagged text"},
        {"", "", "Reading position 1, H2, content", "Untagged content"},
        {"link", "Next chapter", "Reading position 1, H2: Next chapter",
         "Untagged link: Next chapter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tagged);
        std::vector<ReadingRegion> regions = regionsOn(1);
        regions[0].entry.mark.kind = c.kind;
        regions[0].entry.mark.text = c.text;
        const ReadingOverlayContext context = overlayContext({std::nullopt, true, true});
        EXPECT_EQ(Presentation::elements(context, {}, regions).at(0).label, c.tagged);
        regions[0].entry.tagID.reset();
        regions[0].entry.number.reset();
        EXPECT_EQ(Presentation::elements(context, {}, regions).at(0).label, c.untagged);
    }
}

TEST(ReadingOverlayPresentation, AnExcerptIsCutAfter120UserPerceivedCharacters) {
    std::vector<ReadingRegion> regions = regionsOn(1);
    // "e" with a combining acute accent: two code points, one character.
    std::string text;
    for (int i = 0; i < 130; ++i)
        text += "e\xCC\x81";
    regions[0].entry.mark.text = text;
    const std::vector<ReadingRegionElement> made =
        Presentation::elements(overlayContext({}), {}, regions);
    EXPECT_EQ(made[0].label, "Reading position 1, H2: " + text.substr(0, 120 * 3));
}

TEST(ReadingOverlayPresentation, APickTakesTheSmallestTaggedRegionAndNoTie) {
    std::vector<ReadingRegion> regions = regionsOn(1);
    const ReadingOverlayContext linked = overlayContext({});
    const auto pick = [&](const ReadingOverlayContext& context, double x, double y) {
        const auto found = Presentation::selectable(context, regions, {x, y});
        return found ? found->entry.tagID.value_or("untagged") : "none";
    };
    EXPECT_EQ(pick(linked, 150, 710), "h");
    EXPECT_EQ(pick(linked, 150, 120), "none") << "untagged content is never picked";
    EXPECT_EQ(pick(linked, 50, 50), "none");
    EXPECT_EQ(pick(overlayContext({std::nullopt, true, false}), 150, 710), "none") << "not linked";

    // A small region inside a larger one wins; two tags with equally small ones tie.
    ReadingRegion inner = regions[0];
    inner.entry.tagID = "inner";
    inner.rects = {{140, 705, 20, 10}};
    regions.push_back(inner);
    EXPECT_EQ(pick(linked, 150, 710), "inner");
    ReadingRegion twin = inner;
    twin.entry.tagID = "twin";
    regions.push_back(twin);
    EXPECT_EQ(pick(linked, 150, 710), "none");
}

TEST(ReadingOverlayPresentation, RevealTargetsTheFirstRectangleOfTheSelection) {
    EXPECT_EQ(Presentation::revealTarget(highlightedFor("p"), regionsOn(1)),
              (PageRectangle{100, 600, 200, 80}));
    EXPECT_EQ(Presentation::revealTarget(highlightedFor("s"), regionsOn(1)),
              (PageRectangle{100, 300, 200, 40}));
    EXPECT_EQ(Presentation::revealTarget(highlightedFor("f"), regionsOn(1)), std::nullopt);
}

} // namespace
} // namespace pelorin::test
