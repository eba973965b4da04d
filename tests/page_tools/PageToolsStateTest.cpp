// The page tools sheet's state over a fake document: what it explains and offers for tagged and
// form documents, which buttons each situation enables, the summary line, and the way to a copy.

#include "Pelorin/model/tools/PageToolsState.h"
#include "tests/page_tools/FakePageToolsHost.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::PagedDocument;

std::vector<std::int64_t> planSources(const PagePlan& plan) {
    std::vector<std::int64_t> sources;
    for (const PagePlan::Entry& entry : plan.entries())
        sources.push_back(entry.source);
    return sources;
}

class PageToolsStateTest : public ::testing::Test {
protected:
    test::FakePageToolsHost host;
    int closes = 0;
    std::unique_ptr<PageToolsState> state;

    void open(const PagedDocument& document) {
        host.open = test::pagedProject(document);
        state = std::make_unique<PageToolsState>(host, [this] { ++closes; });
    }
};

struct KindCase {
    const char* name;
    bool tagged;
    bool fields;
    const char* explanation;
    bool rearranges;
};

TEST_F(PageToolsStateTest, TagsAndFieldsLeaveOnlyRotation) {
    const KindCase cases[] = {
        {"tagged", true, false,
         "This PDF has tags, so pages can only be rotated here. Removing or moving them would "
         "break its tags. Make those changes in the source, or before tagging.",
         false},
        {"form fields", false, true,
         "This PDF has form fields, so pages can only be rotated here. Removing or moving them "
         "would break its fields. Make those changes in the source, or before tagging.",
         false},
        {"both is described as tagged", true, true,
         "This PDF has tags, so pages can only be rotated here. Removing or moving them would "
         "break its tags. Make those changes in the source, or before tagging.",
         false},
        {"neither", false, false,
         "Rotate, remove or move pages, or keep only the ones you select. This creates a new "
         "project and leaves the original unchanged. Bookmarks and links to removed pages go "
         "with them, and page labels are cleared, so check navigation afterward.",
         true},
    };
    for (const KindCase& c : cases) {
        open({.pages = 3, .tagged = c.tagged, .fields = c.fields});
        EXPECT_EQ(state->explanation(), c.explanation) << c.name;
        EXPECT_EQ(state->rearranges(), c.rearranges) << c.name;
    }
}

struct Buttons {
    bool row, rotate, move, remove, keep, startOver, create;
    friend bool operator==(const Buttons&, const Buttons&) = default;
};

void PrintTo(const Buttons& b, std::ostream* out) {
    *out << "row " << b.row << " rotate " << b.rotate << " move " << b.move << " remove "
         << b.remove << " keep " << b.keep << " startOver " << b.startOver << " create "
         << b.create;
}

Buttons buttons(const PageToolsState& state) {
    return {state.rowEnabled(), state.canRotate(),    state.canMove(),  state.canRemove(),
            state.canKeep(),    state.canStartOver(), state.canCreate()};
}

struct ButtonCase {
    const char* name;
    std::function<void(PageToolsState&, test::FakePageToolsHost&)> arrange;
    Buttons expected;
};

TEST_F(PageToolsStateTest, TheRowRuleOverridesEachButtonsOwnRule) {
    const auto rotated = [](PageToolsState& s, test::FakePageToolsHost&) {
        s.select({2});
        s.rotateRight();
        s.select({});
    };
    const ButtonCase cases[] = {
        {"nothing selected, unchanged",
         [](PageToolsState&, test::FakePageToolsHost&) {},
         {false, false, false, false, false, false, false}},
        {"one selected, unchanged",
         [](PageToolsState& s, test::FakePageToolsHost&) { s.select({1}); },
         {true, true, true, true, true, false, false}},
        {"every row selected",
         [](PageToolsState& s, test::FakePageToolsHost&) {
             s.select({1, 2, 3});
         },
         {true, true, true, false, false, false, false}},
        {"nothing selected after a change", rotated, {true, true, true, true, true, true, true}},
        {"a change the document model cannot take now",
         [&](PageToolsState& s, test::FakePageToolsHost& h) {
             rotated(s, h);
             h.editable = false;
         },
         {true, true, true, true, true, true, false}},
        {"rotated right four times is unchanged",
         [](PageToolsState& s, test::FakePageToolsHost&) {
             s.select({2});
             for (int turn = 0; turn < 4; ++turn)
                 s.rotateRight();
             s.select({});
         },
         {false, false, false, false, false, false, false}},
    };
    for (const ButtonCase& c : cases) {
        host.editable = true;
        open({.pages = 3});
        c.arrange(*state, host);
        EXPECT_EQ(buttons(*state), c.expected) << c.name;
    }
}

TEST_F(PageToolsStateTest, WithoutAProjectNothingButCancelWorks) {
    state = std::make_unique<PageToolsState>(host, [this] { ++closes; });
    EXPECT_TRUE(state->plan().entries().empty());
    EXPECT_EQ(state->summary(), "0 of 0 pages kept \u00B7 0 selected");
    EXPECT_EQ(buttons(*state), (Buttons{false, false, false, false, false, false, false}));
    state->cancel();
    EXPECT_EQ(closes, 1);
}

TEST_F(PageToolsStateTest, TheSummaryCountsKeptAndSelectedPages) {
    open({.pages = 10});
    state->select({2, 5, 9});
    state->remove();
    EXPECT_EQ(state->summary(), "7 of 10 pages kept \u00B7 0 selected");
    EXPECT_TRUE(state->selection().empty()) << "Remove empties the selection";

    state->startOver();
    state->select({4, 7});
    state->keepSelected();
    EXPECT_EQ(state->summary(), "2 of 10 pages kept \u00B7 2 selected");
    EXPECT_EQ(planSources(state->plan()), (std::vector<std::int64_t>{4, 7}));

    open({.pages = 1});
    EXPECT_EQ(state->summary(), "1 of 1 page kept \u00B7 0 selected");
}

TEST_F(PageToolsStateTest, SelectionFollowsItsPagesUntilRemoveOrStartOver) {
    open({.pages = 5});
    state->select({2, 3});
    state->moveUp();
    EXPECT_EQ(planSources(state->plan()), (std::vector<std::int64_t>{2, 3, 1, 4, 5}));
    state->rotateLeft();
    EXPECT_EQ(state->plan().entries()[0].rotate, 270);
    EXPECT_EQ(state->plan().entries()[1].rotate, 270);
    state->moveDown();
    EXPECT_EQ(planSources(state->plan()), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(state->selection(), (std::set<std::int64_t>{2, 3}));

    state->startOver();
    EXPECT_TRUE(state->selection().empty());
    EXPECT_FALSE(state->plan().hasChanges());
}

TEST_F(PageToolsStateTest, WithNothingSelectedTheRowChangesNothingButStartOver) {
    open({.pages = 4});
    state->select({4});
    state->moveUp();
    state->select({});
    const PagePlan changed = state->plan();
    state->rotateLeft();
    state->moveUp();
    state->remove();
    state->keepSelected();
    EXPECT_EQ(state->plan(), changed);
    state->startOver();
    EXPECT_EQ(state->plan(), PagePlan(4));
}

TEST_F(PageToolsStateTest, AnEmptyPlanIsRefusedInTheErrorLineAndTheSheetStays) {
    open({.pages = 10});
    state->select({99}); // no row carries it: keeping it empties the plan
    state->keepSelected();
    ASSERT_TRUE(state->canCreate());
    state->create();
    EXPECT_EQ(state->error(), "Keep at least one page.");
    EXPECT_TRUE(host.copies.empty());
    EXPECT_EQ(closes, 0);

    state->rotateRight();
    EXPECT_EQ(state->error(), std::nullopt) << "every button of the row clears the error line";
}

TEST_F(PageToolsStateTest, CreateHandsThePlanOverOnceAndCloses) {
    open({.pages = 3});
    state->select({3});
    state->moveUp();
    state->moveUp();
    state->select({1});
    state->rotateRight();
    state->create();
    ASSERT_EQ(host.copies.size(), 1u);
    EXPECT_EQ(host.copies[0].entries(), (std::vector<PagePlan::Entry>{{3, 0}, {1, 90}, {2, 0}}));
    EXPECT_EQ(closes, 1);

    host.editable = false;
    state->create();
    EXPECT_EQ(host.copies.size(), 1u) << "no copy while the document model cannot edit";
}

TEST_F(PageToolsStateTest, FollowsTheDocumentWhileShown) {
    open({.pages = 3});
    state->select({1});
    state->rotateRight();
    QSignalSpy changed(state.get(), &PageToolsState::changed);
    host.editable = false;
    host.notify();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(state->canCreate());

    host.open = test::pagedProject({.pages = 3, .tagged = true});
    host.notify();
    EXPECT_FALSE(state->rearranges());
    EXPECT_EQ(state->plan().entries()[0].rotate, 90) << "the plan stays";
}

} // namespace
} // namespace pelorin
