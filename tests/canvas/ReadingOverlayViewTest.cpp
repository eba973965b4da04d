// The reading-order overlay's refreshes, caches, reveal and picking, over a stand-in page view.

#include "Pelorin/ui/widgets/canvas/ReadingOverlayView.h"
#include "tests/model_document/OverlayFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// A page view showing page `page` of document `document`, with the given part in view.
class FakeHost final : public ReadingOverlayHost {
public:
    // Document 1 at page index 0, with a box of 612 by 792. Tests change index or document in
    // place, and the view learns of it only at its next refresh. An empty optional means no page
    // is shown, and visiblePageArea() is then empty too.
    std::optional<Page> page = Page{1, 0, {0, 0, 612, 792}};
    std::shared_ptr<const PageTextSource> text;
    QRectF visible{0, 0, 612, 792};
    std::vector<QRectF> revealed;
    int changes = 0;

    std::optional<Page> overlayPage() const override { return page; }
    std::shared_ptr<const PageTextSource> overlayText() const override { return text; }
    std::optional<QRectF> visiblePageArea() const override {
        return page ? std::optional(visible) : std::nullopt;
    }
    void revealPageArea(const QRectF& area) override { revealed.push_back(area); }
    void overlayChanged() override { ++changes; }
};

class ReadingOverlayViewTest : public ::testing::Test {
protected:
    FakeHost host;
    // host is declared before view, so it is constructed first and destroyed last, and the
    // reference passed here is valid for the view's whole life.
    ReadingOverlayView view{host};
    std::vector<ReadingOverlaySummary> reports;
    std::vector<std::pair<std::string, std::int64_t>> picks;

    ReadingOverlayViewTest() {
        view.setReport(
            [this](const ReadingOverlaySummary& summary) { reports.push_back(summary); });
    }

    // Hands the view a new context object under the given model key. The view takes it up at a
    // queued refresh, so a test calls turn() before it checks the result.
    void give(ContextOptions options, std::string key = "key") {
        ReadingOverlayContext context =
            overlayContext(options, [this](const std::string& tag, std::int64_t page) {
                picks.emplace_back(tag, page);
            });
        context.modelKey = std::move(key);
        view.setContext(std::make_shared<const ReadingOverlayContext>(std::move(context)));
    }
    // Delivers the posted events at once, without a running event loop, which is what lets a
    // queued refresh happen inside a test.
    static void turn() { QCoreApplication::sendPostedEvents(); }
};

TEST_F(ReadingOverlayViewTest, ManyRequestsInOneTurnGiveOneRefresh) {
    give({});
    // Setting the context has already queued a refresh, so these twenty requests must all fold
    // into that one.
    for (int i = 0; i < 20; ++i)
        view.scheduleRefresh();
    EXPECT_EQ(view.geometryRuns(), 0u) << "nothing before the turn ends";
    turn();
    EXPECT_EQ(view.geometryRuns(), 1u);
    EXPECT_EQ(reports.size(), 1u);
    turn();
    EXPECT_EQ(reports.size(), 1u) << "no second queued refresh";
}

TEST_F(ReadingOverlayViewTest, GeometryIsKeptWhileScrollingAndRecomputedForPageKeyOrText) {
    give({});
    turn();
    ASSERT_EQ(view.regions().size(), 5u);
    // Thirty steps of 10 move the visible area by 300 in all, so it still overlaps the page.
    // refresh() acts at once and needs no turn.
    for (int step = 0; step < 30; ++step) {
        host.visible.translate(0, -10);
        view.refresh();
    }
    EXPECT_EQ(view.geometryRuns(), 1u) << "scrolling reuses the geometry";

    host.page->index = 1;
    view.refresh();
    EXPECT_EQ(view.geometryRuns(), 2u) << "another page";
    EXPECT_TRUE(view.regions().empty());

    // The page and the key both change before the turn, so one refresh meets both and the count
    // rises by one, from 2 to 3.
    host.page->index = 0;
    give({}, "another key");
    turn();
    EXPECT_EQ(view.geometryRuns(), 3u) << "another model";

    // The text goes from null to a default-constructed source. Its arrival alone forces a
    // recompute, with page and key unchanged.
    host.text = std::make_shared<const PageTextSource>();
    view.refresh();
    EXPECT_EQ(view.geometryRuns(), 4u) << "the page's text arrived";
    host.page->document = 2;
    view.refresh();
    EXPECT_EQ(view.geometryRuns(), 5u) << "another document";
}

TEST_F(ReadingOverlayViewTest, TheSummaryIsReportedFirstAlwaysThenOnlyOnChange) {
    host.page.reset();
    view.refresh();
    view.refresh();
    EXPECT_EQ(reports, std::vector<ReadingOverlaySummary>{ReadingOverlaySummary{}})
        << "the first refresh reports even an all-zero summary, once";

    host.page = ReadingOverlayHost::Page{1, 0, {0, 0, 612, 792}};
    give({});
    turn();
    view.refresh();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back(), (ReadingOverlaySummary{3, 1, 1}));

    // Removing the context empties the regions and elements, and the zero summary is reported
    // again because it differs from the last one, {3, 1, 1}.
    view.setContext(nullptr);
    turn();
    EXPECT_EQ(reports.back(), ReadingOverlaySummary{});
    EXPECT_TRUE(view.regions().empty());
    EXPECT_TRUE(view.elements().empty());
}

TEST_F(ReadingOverlayViewTest, RevealScrollsOncePerSelectionWithAMargin) {
    // Only the top of the page is in view; p lies below it.
    host.visible = QRectF(0, 690, 612, 102);
    give({"p"});
    turn();
    ASSERT_EQ(host.revealed.size(), 1u);
    // p covers y 600 to 680, just below the visible band that starts at 690. A margin of 24 on
    // each side turns (100, 600, 200, 80) into (76, 576, 248, 128).
    EXPECT_EQ(host.revealed[0], QRectF(100 - 24, 600 - 24, 200 + 48, 80 + 48));
    view.refresh();
    // A new context object with the same selected tag does not count as a new selection.
    give({"p"});
    turn();
    EXPECT_EQ(host.revealed.size(), 1u) << "once per selection";

    give({"h"});
    turn();
    EXPECT_EQ(host.revealed.size(), 1u) << "already in view: no scroll";

    give({"f"});
    turn();
    EXPECT_EQ(host.revealed.size(), 1u) << "not on this page";
    // f sits on page index 6. Its reveal was not used up while page index 0 was shown, so it
    // happens once that page appears.
    host.page->index = 6;
    view.refresh();
    ASSERT_EQ(host.revealed.size(), 2u) << "tried again on the page that shows it";

    give({std::nullopt});
    turn();
    give({"p"});
    // The page changes after the context is given but before the turn. The refresh reads the page
    // when it runs, so p is found on index 0.
    host.page->index = 0;
    turn();
    EXPECT_EQ(host.revealed.size(), 3u) << "clearing and selecting again scrolls again";
}

TEST_F(ReadingOverlayViewTest, AClickOnATaggedRegionPicksItsTagWithThe1BasedPage) {
    give({});
    turn();
    EXPECT_TRUE(view.press({150, 710}, 0));
    EXPECT_FALSE(view.press({150, 120}, 0)) << "untagged content";
    EXPECT_FALSE(view.press({20, 20}, 0)) << "outside every region";
    // Only the press on h is recorded, and page index 0 is passed on as page 1.
    EXPECT_EQ(picks, (std::vector<std::pair<std::string, std::int64_t>>{{"h", 1}}));

    // move() returns true only when the hovered tag changes, so a second point inside h gives
    // false.
    EXPECT_TRUE(view.move({150, 710}, 0));
    EXPECT_EQ(view.hoveredTag(), "h");
    EXPECT_FALSE(view.move({160, 712}, 0)) << "the same tag";
    view.leave();
    EXPECT_EQ(view.hoveredTag(), std::nullopt);

    // With the last option off, the same point on h neither picks nor hovers, and the list of
    // picks stays at one.
    give({std::nullopt, true, false});
    turn();
    EXPECT_FALSE(view.press({150, 710}, 0)) << "not linked";
    EXPECT_FALSE(view.move({150, 710}, 0));
    EXPECT_EQ(picks.size(), 1u);
}

TEST_F(ReadingOverlayViewTest, AnElementPressesOnlyForItsOwnGeneration) {
    give({});
    turn();
    // The generation is kept from before the refresh below, so that a press can be tried with an
    // outdated one.
    const std::uint64_t generation = view.elementsGeneration();
    ASSERT_EQ(view.elements().size(), 4u);
    EXPECT_TRUE(view.pressElement(generation, 0));
    EXPECT_FALSE(view.pressElement(generation, 99));
    view.refresh();
    EXPECT_NE(view.elementsGeneration(), generation) << "rebuilt on every refresh";
    // Index 0 was valid a moment ago, but the generation is compared as well, so an outdated
    // element cannot pick whatever now has its index.
    EXPECT_FALSE(view.pressElement(generation, 0)) << "an element of an earlier rebuild";
    EXPECT_EQ(picks, (std::vector<std::pair<std::string, std::int64_t>>{{"h", 1}}));
}

TEST_F(ReadingOverlayViewTest, TheNoteFollowsTheSelectionAndPage) {
    give({"f"});
    turn();
    // The note counts pages from 1, so page index 6 reads as page 7. Once that page is shown there
    // is nothing to point to, and the note is empty.
    EXPECT_EQ(view.note(), "The selected element is on page 7.");
    host.page->index = 6;
    view.refresh();
    EXPECT_EQ(view.note(), std::nullopt);
}

} // namespace
} // namespace pelorin::test
