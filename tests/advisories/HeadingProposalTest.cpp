// The heading proposal sheet: which headings are ticked, how approved bookmarks nest, and that
// only the add button hands entries on.

#include "Pelorin/ui/tools/HeadingProposalView.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "tests/support/TabWalk.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace pelorin::test {
namespace {

// A (1), B (2), C (3), D (1), E (3), in this order.
HeadingOutlineProposal outline() {
    // Each heading is id, level, title and page. The two closing counts are those without text or
    // page (1) and those already bookmarked (2), the reverse of their order in the summary text.
    // Epsilon goes from level 1 straight to 3, which tests nesting across a skipped level.
    return {{{"A", 1, "Alpha", 1},
             {"B", 2, "Beta", 2},
             {"C", 3, "Gamma", 3},
             {"D", 1, "Delta", 4},
             {"E", 3, "Epsilon", 5}},
            1,
            2};
}

// Holds the view with callbacks that record into the struct. The counters are declared before the
// view so they exist before it and outlive it, and since the callbacks capture this, a Sheet must
// stay where it was made. Each call adds one list to added, so one call with three entries differs
// from three calls.
struct Sheet {
    std::vector<std::vector<OutlineEntry>> added;
    int closed = 0;
    HeadingProposalView view{
        outline(),
        [this](std::vector<OutlineEntry> entries) { added.push_back(std::move(entries)); },
        [this] { ++closed; }};
};

// The parent title of each added title; "" for a top-level entry.
std::map<std::string, std::string> parents(const std::vector<OutlineEntry>& entries) {
    std::map<std::string, std::string> titles, result;
    // All titles are gathered first, so a parent is found wherever it stands in the list. A parent
    // id that was not itself added makes at() throw and fails the test.
    for (const OutlineEntry& entry : entries)
        titles[entry.id] = entry.title;
    for (const OutlineEntry& entry : entries)
        result[entry.title] = entry.parent ? titles.at(*entry.parent) : "";
    return result;
}

TEST(HeadingProposal, TickedHeadingsNestUnderTheNearestEarlierTickedLowerLevel) {
    struct Case {
        std::set<std::string> ticked;
        std::map<std::string, std::string> parents;
    };
    // In the last case Epsilon (3) goes under Delta (1), not Beta (2), because Delta is the nearer
    // earlier heading of a lower level. With Delta unticked, as in the fourth case, it goes under
    // Alpha. A heading with no such predecessor becomes top-level whatever its own level.
    const Case cases[] = {
        {{"A", "B", "C"}, {{"Alpha", ""}, {"Beta", "Alpha"}, {"Gamma", "Beta"}}},
        {{"A", "C"}, {{"Alpha", ""}, {"Gamma", "Alpha"}}},
        {{"C"}, {{"Gamma", ""}}},
        {{"A", "E"}, {{"Alpha", ""}, {"Epsilon", "Alpha"}}},
        {{"B", "D", "E"}, {{"Beta", ""}, {"Delta", ""}, {"Epsilon", "Delta"}}},
    };
    for (const Case& each : cases) {
        // A new sheet for each case keeps ticks and recorded entries from carrying over.
        Sheet sheet;
        for (const std::string& id : each.ticked)
            sheet.view.model().setSelected(id, true);
        sheet.view.addButton()->click();
        // Stops here on failure, because the next line reads added[0].
        ASSERT_EQ(sheet.added.size(), 1u);
        EXPECT_EQ(parents(sheet.added[0]), each.parents);
        EXPECT_EQ(sheet.closed, 1);
    }
}

TEST(HeadingProposal, RowsAreIndentedByLevelAndNamedForAssistiveTechnology) {
    EXPECT_EQ(HeadingProposalModel::indent({"x", 1, "Top", 1}), 0);
    // Level 1 has no indent and level 4 has 36, which fits 12 for each level below the first.
    EXPECT_EQ(HeadingProposalModel::indent({"x", 4, "Deep", 1}), 36);
    Sheet sheet;
    ASSERT_EQ(sheet.view.rows().size(), 5u);
    EXPECT_EQ(sheet.view.rows()[2]->accessibleName(), "Heading level 3, page 3: Gamma");
    EXPECT_EQ(sheet.view.rows()[2]->text(), "Gamma");
    EXPECT_EQ(sheet.view.model().summary(),
              "5 proposed. 2 already have a bookmark. 1 have no text or page. Check that each "
              "tag really is a heading.");
    EXPECT_EQ(HeadingProposalModel::detail({"x", 2, "Beta", 7}), "H2 · Page 7");
    sheet.view.show();
    QApplication::setActiveWindow(&sheet.view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet.view));
    expectTabReachesNamedControls(sheet.view);
}

TEST(HeadingProposal, AddIsClosedWithNothingTickedAndTheHeadersCloseNeverAdds) {
    Sheet sheet;
    QPushButton* add = sheet.view.addButton();
    EXPECT_EQ(add->text(), "Add 0 to bookmarks");
    EXPECT_FALSE(add->isEnabled());
    sheet.view.selectAllButton()->click();
    EXPECT_EQ(add->text(), "Add 5 to bookmarks");
    EXPECT_TRUE(sheet.view.rows()[4]->isChecked());
    sheet.view.clearButton()->click();
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(sheet.view.rows()[4]->isChecked());

    // The click goes to the row's own checkbox, so this also shows that the widget passes a tick
    // on to the button's count.
    sheet.view.rows()[0]->click();
    EXPECT_EQ(add->text(), "Add 1 to bookmarks");
    // One heading is still ticked at this point, so the empty list below shows that closing drops
    // the selection instead of adding it.
    sheet.view.findChild<SheetHeader*>()->done()->click();
    EXPECT_EQ(sheet.closed, 1);
    EXPECT_TRUE(sheet.added.empty());
}

TEST(HeadingProposal, AnEmptyProposalSelectsNothing) {
    // The add callback fails the test if it is ever called.
    HeadingProposalModel model(
        {}, [](std::vector<OutlineEntry>) { FAIL(); }, [] {});
    EXPECT_EQ(model.summary(), "0 proposed. 0 already have a bookmark. 0 have no text or page. "
                               "Check that each tag really is a heading.");
    model.selectAll();
    EXPECT_FALSE(model.canAdd());
    // Called directly, past the disabled button, to show that the model itself hands nothing on
    // when nothing is selected.
    model.add();
}

} // namespace
} // namespace pelorin::test
