// The page-region sheet's state: where a page's items lie, which of them a rectangle selects, the
// two actions on the host's current plan, paging, and the drag that draws the rectangle.

#include "Pelorin/model/structure/RegionWorkspaceModel.h"
#include "Pelorin/model/shell/CoordinateText.h"
#include "Pelorin/model/structure/RegionDragTracker.h"

#include "core/base/LocalError.h"
#include "core/pdf/PageTextSource.h"
#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin::test {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

PDFContentItem item(const std::string& id, const std::string& text,
                    std::optional<std::vector<double>> bounds = std::nullopt, int page = 1,
                    const std::string& kind = "text") {
    PDFContentItem made = contentItem(id, kind);
    made.text = text;
    made.bounds = std::move(bounds);
    made.page = page;
    return made;
}

// Lines of ASCII text, one per row from the top: every character 6 points wide and 10 high,
// starting at x 100; line n has its baseline box at y 700 - 20 n.
PageTextSource pageText(const std::vector<std::string>& lines) {
    std::vector<TextLine> made;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        TextLine line;
        line.text = lines[n];
        const double y = 700 - 20.0 * static_cast<double>(n);
        for (std::size_t i = 0; i < lines[n].size(); ++i) {
            const double x = 100 + 6.0 * static_cast<double>(i);
            line.characters.push_back({i, i + 1, PageRect{x, y, x + 6, y + 10}});
        }
        line.box = PageRect{100, y, 100 + 6.0 * static_cast<double>(lines[n].size()), y + 10};
        made.push_back(std::move(line));
    }
    return PageTextSource(made);
}

TEST(RegionWorkspaceModel, IndexPageFindsRecordedBoundsOrTheOneExactTextOccurrence) {
    const PageTextSource text = pageText({"Alpha Beta Twice", "Twice Dup Dup"});
    struct Case {
        const char* name;
        std::vector<PDFContentItem> items;
        std::optional<QRectF> expected; // for the first item
    };
    const std::vector<Case> cases{
        {"swapped corners",
         {item("a", "", std::vector<double>{50, 80, 10, 20})},
         QRectF(10, 20, 40, 60)},
        {"zero size kept", {item("a", "", std::vector<double>{5, 5, 5, 5})}, QRectF(5, 5, 0, 0)},
        {"bounds win over text",
         {item("a", "Alpha", std::vector<double>{1, 2, 3, 4})},
         QRectF(1, 2, 2, 2)},
        {"three numbers fall back to text",
         {item("a", "Beta", std::vector<double>{1, 2, 3})},
         QRectF(136, 700, 24, 10)},
        {"infinity falls back to text",
         {item("a", "Beta", std::vector<double>{1, 2, infinity, 4})},
         QRectF(136, 700, 24, 10)},
        {"no bounds, no text", {item("a", "")}, std::nullopt},
        {"not text kind", {item("a", "Alpha", std::nullopt, 1, "figure")}, std::nullopt},
        {"text twice on the page", {item("a", "Twice")}, std::nullopt},
        {"two items with the same text", {item("a", "Alpha"), item("b", "Alpha")}, std::nullopt},
        {"text absent from the page", {item("a", "Gamma")}, std::nullopt},
        {"a phrase found once", {item("a", "Dup Dup")}, QRectF(136, 680, 42, 10)},
        {"a text over two lines is united", {item("a", "Twice\nTwice")}, QRectF(100, 680, 96, 30)},
    };
    for (const Case& c : cases) {
        const auto bounds = RegionWorkspaceModel::indexPage(c.items, &text);
        if (c.expected) {
            ASSERT_TRUE(bounds.contains("a")) << c.name;
            EXPECT_EQ(bounds.at("a"), *c.expected) << c.name;
        } else {
            EXPECT_FALSE(bounds.contains("a")) << c.name;
        }
        EXPECT_FALSE(bounds.contains("b")) << c.name;
    }
    // A page without text still takes recorded bounds.
    const auto withoutText = RegionWorkspaceModel::indexPage(
        {item("a", "Alpha"), item("b", "", std::vector<double>{0, 0, 10, 10})}, nullptr);
    EXPECT_EQ(withoutText.size(), 1u);
    EXPECT_TRUE(withoutText.contains("b"));
}

TEST(RegionWorkspaceModel, TitlesAreTheTextOrTheCapitalisedKind) {
    EXPECT_EQ(RegionWorkspaceModel::title(item("a", "Hello")), "Hello");
    EXPECT_EQ(RegionWorkspaceModel::title(item("a", "")), "Text with no text");
    EXPECT_EQ(RegionWorkspaceModel::title(item("a", "", std::nullopt, 1, "form FIELD")),
              "Form Field with no text");
}

// Host of the sheet in tests: keeps the plan the sheet hands back, like the structure workspace.
struct Host {
    explicit Host(Plan start) : plan(std::move(start)) {}

    Plan plan;
    bool canEdit = true;
    std::optional<std::string> refusal;
    std::vector<std::optional<std::string>> selections;

    RegionWorkspaceModel model(const PDFInspection& inspection, int startPage = 1) {
        return RegionWorkspaceModel(
            inspection, [this] { return plan; }, startPage, [this] { return canEdit; },
            [this](Plan next, std::optional<std::string> select) {
                if (refusal)
                    throw LocalError(*refusal);
                plan = std::move(next);
                selections.push_back(std::move(select));
            });
    }
};

// Two pages: on page 1 four items with bounds and one without a verified position, page 2 one
// item.
PDFInspection twoPages() {
    PDFInspection inspection = untagged({
        item("c1", "First", std::vector<double>{0, 0, 100, 100}),
        item("c2", "Second", std::vector<double>{200, 200, 300, 300}),
        item("c3", "Third", std::vector<double>{19'990, 0, 20'000, 10}),
        item("c4", "Fourth", std::vector<double>{400, 400, 500, 500}),
        item("c5", ""),
        item("c6", "Other page", std::vector<double>{0, 0, 10, 10}, 2),
    });
    inspection.pageCount = 2;
    return inspection;
}

Plan twoPagePlan() {
    return {element("D", "Document"),        element("p1", "P", "D", {"c1"}),
            element("p2", "P", "D", {"c2"}), element("p3", "P", "D", {"c3"}),
            element("p4", "P", "D", {"c4"}), element("p5", "P", "D", {"c5"}),
            element("p6", "P", "D", {"c6"})};
}

std::vector<std::string> itemIds(const RegionWorkspaceModel& model) {
    std::vector<std::string> ids;
    for (const PDFContentItem& each : model.items())
        ids.push_back(each.id);
    return ids;
}

using Selection = RegionWorkspaceModel::Selection;

TEST(RegionWorkspaceModel, SelectTakesValidRegionsOnlyAndKeepsTheSelectionOtherwise) {
    Host host{twoPagePlan()};
    PDFInspection withUnowned = twoPages();
    withUnowned.content->push_back(item("c9", "Unowned", std::vector<double>{0, 0, 10, 10}));
    RegionWorkspaceModel model = host.model(withUnowned);
    model.pageTextRead(1, nullptr);
    EXPECT_EQ(itemIds(model), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}))
        << "items the plan does not own are never offered";
    EXPECT_EQ(model.status(), "0 selected \u00b7 1 without a verified position");

    struct Case {
        const char* name;
        QRectF region;
        std::optional<Selection> expected; // none: the message, selection unchanged
    };
    const std::string message(RegionWorkspaceModel::invalidRegion);
    const std::vector<Case> cases{
        {"meets two", QRectF(50, 50, 200, 200), Selection{"c1", "c2"}},
        {"replaces the selection", QRectF(450, 450, 10, 10), Selection{"c4"}},
        {"zero width", QRectF(0, 0, 0, 10), std::nullopt},
        {"negative height", QRectF(0, 0, 10, -5), std::nullopt},
        {"over the largest side", QRectF(0, 0, 20'000.01, 10), std::nullopt},
        {"infinite origin", QRectF(-infinity, 0, 10, 10), std::nullopt},
        {"largest side accepted", QRectF(0, 0, 20'000, 1), Selection{"c1", "c3"}},
        {"negative origin accepted", QRectF(-10, -10, 15, 15), Selection{"c1"}},
        {"touching edges do not meet", QRectF(100, 100, 50, 50), Selection{}},
    };
    Selection before;
    for (const Case& c : cases) {
        model.setX(c.region.x());
        model.setY(c.region.y());
        model.setWidth(c.region.width());
        model.setHeight(c.region.height());
        model.select();
        if (c.expected) {
            EXPECT_EQ(model.selected(), *c.expected) << c.name;
            EXPECT_FALSE(model.error()) << c.name;
            before = *c.expected;
        } else {
            EXPECT_EQ(model.selected(), before) << c.name;
            EXPECT_EQ(model.error(), message) << c.name;
        }
    }

    // A drag sets the coordinates and selects at once; ticking adds items without a position.
    model.choose(QRectF(190, 190, 20, 20));
    EXPECT_EQ(model.selected(), Selection{"c2"});
    EXPECT_EQ(model.rectangle(), QRectF(190, 190, 20, 20));
    model.setTicked("c5", true);
    EXPECT_EQ(model.status(), "2 selected \u00b7 1 without a verified position");
    EXPECT_EQ(model.selectedBounds(), std::vector<QRectF>{QRectF(200, 200, 100, 100)})
        << "ticked items without a position are not drawn";
}

// Items without an inside (a rule, an empty run, a single point) are placed, so a region can
// select them: by holding the point, or a part of the line, edges included.
TEST(RegionWorkspaceModel, SelectsItemsOfZeroWidthOrHeight) {
    PDFInspection inspection = untagged({
        item("rule", "", std::vector<double>{100, 300, 300, 300}),
        item("stem", "", std::vector<double>{50, 100, 50, 200}),
        item("dot", "", std::vector<double>{400, 400, 400, 400}),
    });
    inspection.pageCount = 1;
    Host host{{element("D", "Document"), element("p1", "P", "D", {"rule"}),
               element("p2", "P", "D", {"stem"}), element("p3", "P", "D", {"dot"})}};
    RegionWorkspaceModel model = host.model(inspection);
    model.pageTextRead(1, nullptr);
    ASSERT_EQ(model.unverifiedCount(), 0) << "all three count as placed";

    const std::vector<std::pair<QRectF, Selection>> cases{
        {QRectF(150, 290, 20, 20), Selection{"rule"}}, // across the horizontal line
        {QRectF(40, 150, 20, 20), Selection{"stem"}},  // across the vertical line
        {QRectF(390, 390, 20, 20), Selection{"dot"}},  // around the point
        {QRectF(400, 400, 10, 10), Selection{"dot"}},  // the point on its corner
        {QRectF(300, 300, 5, 5), Selection{"rule"}},   // the line's end on its corner
        {QRectF(0, 0, 500, 500), Selection{"rule", "stem", "dot"}},
        {QRectF(150, 301, 20, 20), Selection{}}, // beside the line
        {QRectF(401, 401, 10, 10), Selection{}}, // beside the point
    };
    for (const auto& [region, expected] : cases) {
        model.choose(region);
        EXPECT_EQ(model.selected(), expected)
            << region.x() << "," << region.y() << " " << region.width() << "x" << region.height();
    }
}

TEST(RegionWorkspaceModel, CommitActsOnTheHostsCurrentPlanAndClearsOnlyOnSuccess) {
    Host host{twoPagePlan()};
    RegionWorkspaceModel model = host.model(twoPages());
    model.pageTextRead(1, nullptr);

    // Two actions while the sheet stays open: the second builds on the first.
    model.setRole("H1");
    model.choose(QRectF(0, 0, 50, 50));
    model.commit(false);
    EXPECT_EQ(find(host.plan, "p1").role, "H1");
    EXPECT_TRUE(model.selected().empty());
    EXPECT_EQ(model.rectangle(), QRectF());
    model.setRole("H2");
    model.choose(QRectF(250, 250, 10, 10));
    model.commit(false);
    EXPECT_EQ(find(host.plan, "p1").role, "H1") << "the second action keeps the first";
    EXPECT_EQ(find(host.plan, "p2").role, "H2");
    EXPECT_EQ(host.selections,
              (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));

    // Grouping hands back the new section to select.
    model.setTicked("c4", true);
    model.setTicked("c5", true);
    model.commit(true);
    ASSERT_EQ(host.selections.size(), 3u);
    ASSERT_TRUE(host.selections.back());
    EXPECT_EQ(find(host.plan, *host.selections.back()).role, "Sect");
    EXPECT_EQ(find(host.plan, "p4").parent, host.selections.back());

    // Failures keep the selection and coordinates and say why.
    struct Failure {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    const std::vector<Failure> failures{
        {"editing unavailable", [&] { host.canEdit = false; },
         std::string(RegionWorkspaceModel::editingUnavailable)},
        {"the host refuses", [&] { host.refusal = "The plan is not valid."; },
         "The plan is not valid."},
        {"nothing selected", [&] { model.setTicked("c2", false); },
         "Select at least one content item."},
    };
    for (const Failure& failure : failures) {
        host.canEdit = true;
        host.refusal.reset();
        model.choose(QRectF(250, 250, 10, 10));
        model.setTicked("c2", true);
        failure.arrange();
        const Selection kept = model.selected();
        const Plan before = host.plan;
        model.commit(false);
        EXPECT_EQ(model.error(), failure.message) << failure.name;
        EXPECT_EQ(model.selected(), kept) << failure.name;
        EXPECT_EQ(model.rectangle(), QRectF(250, 250, 10, 10)) << failure.name;
        EXPECT_EQ(host.plan, before) << failure.name;
    }
    host.canEdit = false;
    EXPECT_FALSE(model.canCommit());
    host.canEdit = true;
    model.setTicked("c2", true);
    EXPECT_TRUE(model.canCommit());
}

// The page's items are worked out once; an action, or the host saying its plan may have
// changed, has them worked out again from the host's plan, and the selection keeps only items
// still offered.
TEST(RegionWorkspaceModel, TheItemsFollowTheHostsPlanWhenItIsReadAgain) {
    Host host{twoPagePlan()};
    RegionWorkspaceModel model = host.model(twoPages());
    model.setTicked("c2", true);
    model.setTicked("c4", true);
    int changes = 0;
    QObject::connect(&model, &RegionWorkspaceModel::changed, [&] { ++changes; });
    model.rereadPlan();
    EXPECT_EQ(changes, 0) << "the same items are no change";

    std::erase_if(host.plan, [](const StructureItem& element) { return element.id == "p2"; });
    model.rereadPlan();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(itemIds(model), (std::vector<std::string>{"c1", "c3", "c4", "c5"}));
    EXPECT_EQ(model.selected(), Selection{"c4"});
}

TEST(RegionWorkspaceModel, ChangingThePageReindexesClearsSelectionAndMessageKeepsCoordinates) {
    Host host{twoPagePlan()};
    RegionWorkspaceModel model = host.model(twoPages(), 5);
    EXPECT_EQ(model.page(), 2) << "the start page is held within the page count";
    EXPECT_EQ(host.model(twoPages(), -3).page(), 1);

    model.setPage(1);
    model.pageTextRead(2, nullptr);
    EXPECT_TRUE(model.bounds().empty()) << "text of a page no longer shown is ignored";
    model.pageTextRead(1, nullptr);
    EXPECT_EQ(model.bounds().size(), 4u);
    model.choose(QRectF(0, 0, 50, 50));
    model.setWidth(0);
    model.select();
    ASSERT_TRUE(model.error());

    model.setPage(2);
    EXPECT_TRUE(model.selected().empty());
    EXPECT_TRUE(model.bounds().empty());
    EXPECT_FALSE(model.error());
    EXPECT_EQ(model.rectangle(), QRectF(0, 0, 0, 50));
    EXPECT_EQ(itemIds(model), std::vector<std::string>{"c6"});
    for (const int outside : {0, 3})
        model.setPage(outside);
    EXPECT_EQ(model.page(), 2);
}

TEST(RegionWorkspaceModel, ADocumentWithoutPagesOffersNothingAndNeverActs) {
    Host host{twoPagePlan()};
    PDFInspection empty = twoPages();
    empty.pageCount = 0;
    RegionWorkspaceModel model = host.model(empty, 3);
    EXPECT_FALSE(model.hasPages());
    EXPECT_EQ(model.page(), 1);
    model.pageTextRead(1, nullptr);
    EXPECT_TRUE(model.items().empty());
    EXPECT_TRUE(model.bounds().empty());
    model.setTicked("c1", true);
    EXPECT_FALSE(model.canCommit());
}

TEST(RegionDragTracker, ClipsToTheCropBoxAndIgnoresDragsOfAPointOrLess) {
    const QRectF crop(20, 20, 500, 700);
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        std::optional<QRectF> expected;
    };
    const std::vector<Case> cases{
        {"inside, dragged up-left", QPointF(200, 300), QPointF(100, 250),
         QRectF(100, 250, 100, 50)},
        {"leaves the page", QPointF(400, 600), QPointF(900, 900), QRectF(400, 600, 120, 120)},
        {"exactly one point either way", QPointF(100, 100), QPointF(101, 150), std::nullopt},
        {"just over a point", QPointF(100, 100), QPointF(101.5, 101.5), QRectF(100, 100, 1.5, 1.5)},
        {"a click", QPointF(100, 100), QPointF(100, 100), std::nullopt},
        {"a point after clipping", QPointF(0, 0), QPointF(21, 400), std::nullopt},
        {"wholly beside the page", QPointF(600, 100), QPointF(700, 200), std::nullopt},
    };
    for (const Case& c : cases) {
        RegionDragTracker tracker;
        EXPECT_FALSE(tracker.update(c.to, crop)) << "no anchor: " << c.name;
        tracker.begin(c.from);
        EXPECT_EQ(tracker.update(c.to, crop), c.expected) << c.name;
        tracker.end();
        EXPECT_FALSE(tracker.dragging());
    }
}

TEST(CoordinateText, ShowsUpToTwoFractionDigitsInTheLocaleAndParsesItBack) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::tuple<double, QLocale, QString> shown[] = {
        {0, english, "0"},
        {12.5, english, "12.5"},
        {12.345, english, "12.35"},
        {-3.1, english, "-3.1"},
        {20'000.01, english, "20,000.01"},
        {12.5, german, "12,5"},
        {1234.25, german, "1.234,25"},
    };
    for (const auto& [value, locale, text] : shown)
        EXPECT_EQ(CoordinateText::format(value, locale), text) << value;
    EXPECT_EQ(CoordinateText::parse(" 12,5 ", german), 12.5);
    EXPECT_EQ(CoordinateText::parse("-40.25", english), -40.25);
    EXPECT_EQ(CoordinateText::parse("30,000", english), 30'000) << "never held within a range";
    EXPECT_FALSE(CoordinateText::parse("", english));
    EXPECT_FALSE(CoordinateText::parse("12pt", english));
}

} // namespace
} // namespace pelorin::test
