// The table workspace's state: the single path of every structural edit with its bounded history,
// the selection and what follows it, the summary, page picks, the grid's positions, and leaving.

#include "Pelorin/model/structure/TableWorkspaceModel.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/model_document/TablePlans.h"

#include <gtest/gtest.h>

#include <map>

namespace pelorin::test {
namespace {

using Model = TableWorkspaceModel;

// Tables "T" (2 × 2: a b / c d) and "T2" (one row: e f) below "Doc".
TablePlan twoTables() {
    // Ids must be unique over the whole plan, not just within a table, so the second table's row
    // is "S0" because "R0" is already taken by the first.
    TablePlan plan = tableOfRows({{"a", "b"}, {"c", "d"}});
    plan.push_back(planElement("T2", "Table", "Doc"));
    plan.push_back(planElement("S0", "TR", "T2"));
    plan.push_back(planElement("e", "TD", "S0"));
    plan.push_back(planElement("f", "TD", "S0"));
    return plan;
}

// Holds a model together with the callbacks it calls back into. Those callbacks capture this
// object's address, so a Workspace must stay where it was built. The model is declared last, so
// the fields its callbacks read are built before it and destroyed after it.
struct Workspace {
    TablePlan start;
    bool editable = true;
    std::map<std::string, std::string> labels;
    std::vector<TablePlan> saved;
    // While this is set, the save callback throws it as a LocalError before recording anything, so
    // a refused plan never reaches the saved list.
    std::optional<std::string> refusal;
    InlineExecutor preparation;
    std::unique_ptr<Model> model;

    explicit Workspace(TablePlan plan, std::string tableID = "T", bool show = true) : start(plan) {
        model = std::make_unique<Model>(
            inspectionTagging(plan), preparation,
            [this](const StructureItem& item) {
                const auto found = labels.find(item.id);
                return found == labels.end() ? std::string() : found->second;
            },
            [this] { return editable; },
            [this](const TablePlan& handed) {
                if (refusal)
                    throw LocalError(*refusal);
                saved.push_back(handed);
            },
            std::make_shared<const TablePlan>(std::move(plan)), std::move(tableID));
        // Passing false leaves the model in its state before shown, which the tests of cancelling
        // and of the overlay need.
        if (show)
            model->shown();
    }
    // An arrow therefore reaches the model and a dot reaches the fixture: workspace->plan() is the
    // edited plan, workspace.start the one it began with.
    Model* operator->() const { return model.get(); }
};

// A set has no click order, so selections compare equal however they were made.
std::set<std::string> ids(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

TEST(TableWorkspaceModel, FailedChangesKeepEveryValueAndShowTheirSentence) {
    // The transform itself succeeds; it adds a second element "a" below the first, so the failure
    // comes from validating its result.
    const Model::Transform duplicate = [](const TablePlan& plan) {
        TablePlan changed = plan;
        changed.push_back(planElement("a", "P", "a"));
        return changed;
    };
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void and would not fit the transform.
    const Model::Transform refuse = [](const TablePlan&) -> TablePlan {
        throw LocalError("Select two or more cells in this table.");
    };
    struct Case {
        const char* name;
        bool editable;
        Model::Transform transform;
        const char* message;
    } cases[] = {
        {"editing closed", false, duplicate, "Editing is unavailable."},
        {"operation refuses", true, refuse, "Select two or more cells in this table."},
        {"result does not validate", true, duplicate,
         "Structure elements must have unique identifiers."},
    };
    // Each case starts from a state in which any loss would show: "b" selected, one plan to redo
    // and an empty history. A failed change that recorded a step would lengthen the history, and
    // one that dropped the redo plans would empty the future.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace(tableOfRows({{"a", "b"}}));
        workspace->toggle("a");
        workspace->setRole(Model::CellRole::columnHeader);
        workspace->undo(); // one plan in the future, none in the history
        workspace->toggle("b");
        const TablePlan before = workspace->plan();
        // Editing is closed only now, because the role change in the setup needs it open.
        workspace.editable = c.editable;
        workspace->change(c.transform);
        EXPECT_EQ(workspace->error(), c.message);
        EXPECT_EQ(workspace->plan(), before);
        EXPECT_TRUE(workspace->history().empty());
        EXPECT_EQ(workspace->future().size(), 1U);
        EXPECT_EQ(workspace->selection(), ids({"b"}));
    }
}

TEST(TableWorkspaceModel, AnEqualResultAddsNoHistoryButClearsSelectionAndError) {
    TablePlan plan = tableOfRows({{"a", "b"}});
    // Setting the data role leaves an empty scope, so the cells start with one; otherwise the
    // later edit might give a plan that differs from this one.
    elementOf(plan, "a").scope = elementOf(plan, "b").scope = "";
    Workspace workspace(plan);
    // These three calls leave one plan to redo, so the test can see that an equal result does not
    // discard it.
    workspace->toggle("b");
    workspace->setRole(Model::CellRole::columnHeader);
    workspace->undo();
    workspace->toggle("a");
    workspace->merge(); // one cell: refused, the selection stays
    ASSERT_TRUE(workspace->error());
    ASSERT_EQ(workspace->selection(), ids({"a"}));

    workspace->setRole(Model::CellRole::data); // already a data cell with an empty scope
    EXPECT_EQ(workspace->plan(), plan);
    EXPECT_TRUE(workspace->history().empty());
    EXPECT_EQ(workspace->future().size(), 1U);
    EXPECT_TRUE(workspace->selection().empty());
    EXPECT_FALSE(workspace->error());
    // The focus outlives the cleared selection here, whereas unselecting the last cell by hand
    // removes it.
    EXPECT_EQ(workspace->focusedCell(), "a");
}

TEST(TableWorkspaceModel, HistoryKeepsTheLastFiftyPlans) {
    Workspace workspace(tableOfRows({{"a", "b"}}));
    const TablePlan first = workspace->plan();
    // The cell is toggled in every round because a role change clears the selection. The roles
    // alternate so that each edit really changes the plan; an equal result would add no history.
    for (int i = 0; i < 51; ++i) {
        workspace->toggle("a");
        workspace->setRole(i % 2 == 0 ? Model::CellRole::rowHeader : Model::CellRole::data);
    }
    EXPECT_EQ(workspace->history().size(), Model::historyLimit);
    int undone = 0;
    while (workspace->canUndo()) {
        workspace->undo();
        ++undone;
    }
    // Call the first plan P0 and the results P1 to P51. The history would hold P0 to P50, which is
    // 51 plans, so P0 is dropped. Fifty undos then end at P1, the result of round 0, where "a" is
    // a row header; that is why the scope is "Row" and the first plan is out of reach.
    EXPECT_EQ(undone, 50);
    EXPECT_NE(workspace->plan(), first);
    EXPECT_EQ(elementOf(workspace->plan(), "a").scope, "Row");
    EXPECT_EQ(workspace->future().size(), 50U);
}

TEST(TableWorkspaceModel, UndoThenAChangeEmptiesTheFuture) {
    Workspace workspace(tableOfRows({{"a", "b"}}));
    workspace->toggle("a");
    workspace->setRole(Model::CellRole::rowAndColumnHeader);
    EXPECT_EQ(elementOf(workspace->plan(), "a").role, "TH");
    EXPECT_EQ(elementOf(workspace->plan(), "a").scope, "Both");
    const TablePlan headed = workspace->plan();
    // Selects a cell just before undoing, to show that undo clears the selection as well as
    // restoring the plan.
    workspace->toggle("b");
    workspace->undo();
    EXPECT_TRUE(workspace->selection().empty());
    EXPECT_EQ(workspace->plan(), workspace.start);
    ASSERT_TRUE(workspace->canRedo());
    workspace->redo();
    EXPECT_EQ(workspace->plan(), headed);
    // Undone once more so that the headed plan waits in the future when the new edit arrives.
    workspace->undo();

    workspace->toggle("b");
    workspace->setRole(Model::CellRole::columnHeader);
    EXPECT_FALSE(workspace->canRedo());
    // One entry, not two: the undo had already taken the first edit's entry out.
    EXPECT_EQ(workspace->history().size(), 1U);
}

TEST(TableWorkspaceModel, SummaryKeepsTwoThousandGraphemesAndDropsUndonePlans) {
    Workspace workspace(tableOfRows({{"a", "b"}}));
    // Prepares a plan to redo and a selected cell, so the effect of the summary on both can be
    // checked.
    workspace->toggle("a");
    workspace->setRole(Model::CellRole::rowHeader);
    workspace->undo();
    workspace->toggle("b");

    // "e" with a combining acute accent is one grapheme of three bytes.
    std::string typed;
    for (int i = 0; i < 2'500; ++i)
        typed += "e\u0301";
    // The 2,500 graphemes take 7,500 bytes and 5,000 code points. The limit counts graphemes, so
    // 2,000 of them remain, in 6,000 bytes, and no accent is cut from its letter.
    workspace->setSummary(typed);
    const std::optional<std::string>& summary = elementOf(workspace->plan(), "T").summary;
    ASSERT_TRUE(summary);
    EXPECT_EQ(Text::graphemeCount(*summary), 2'000U);
    EXPECT_EQ(*summary, Text::graphemePrefix(typed, 2'000));
    EXPECT_EQ(workspace->summary(), *summary);
    // A summary is written into the current plan without an undo step, unlike a structural edit.
    EXPECT_TRUE(workspace->history().empty());
    // Redo would bring back a plan without the summary.
    EXPECT_TRUE(workspace->future().empty());
    // The selection also survives, where a role change would have cleared it.
    EXPECT_EQ(workspace->selection(), ids({"b"}));

    // The model accepts a summary even while editing is closed, so the caller has to keep the
    // field from being used. An empty text removes the value from the element instead of storing
    // an empty string.
    workspace.editable = false; // the field is disabled instead
    workspace->setSummary("");
    EXPECT_FALSE(elementOf(workspace->plan(), "T").summary);
    EXPECT_EQ(workspace->summary(), "");
}

TEST(TableWorkspaceModel, SummaryOfATableNotInThePlanChangesNothing) {
    // The model can be built with an id that no element has; the failure shows only as a missing
    // grid with its sentence.
    Workspace workspace(tableOfRows({{"a"}}), "gone");
    workspace->setSummary("Totals");
    EXPECT_EQ(workspace->plan(), workspace.start);
    EXPECT_EQ(workspace->summary(), "");
    EXPECT_EQ(workspace->gridError(), "Select a table to open its grid.");
}

TEST(TableWorkspaceModel, PositionsOfTheGridAreCellsOrContinuationsAndRangeChecked) {
    // The spans make a grid of 2 rows and 3 columns: "a" fills column 0 of both rows, "b" columns
    // 1 and 2 of the first, "d" the same columns of the second. "c" has to go because "b" now
    // covers its place.
    TablePlan plan = tableOfRows({{"a", "b", "c"}, {"d"}});
    elementOf(plan, "a").rowSpan = 2;
    elementOf(plan, "b").colSpan = 2;
    elementOf(plan, "d").colSpan = 2;
    removeElement(plan, "c");
    Workspace workspace(plan);
    ASSERT_TRUE(workspace->grid()) << workspace->gridError();

    // A covered position carries the id of the cell spanning over it but a null cell pointer, so
    // callers must check the pointer before using it. Negative positions, and those from row 2 or
    // column 3 on, give no slot at all.
    struct Case {
        std::int64_t row, column;
        std::optional<std::string> id;
        bool continuation;
    } cases[] = {
        {0, 0, "a", false}, {0, 1, "b", false}, {0, 2, "b", true},         {1, 0, "a", true},
        {1, 1, "d", false}, {1, 2, "d", true},  {-1, 0, {}, false},        {0, -1, {}, false},
        {2, 0, {}, false},  {0, 3, {}, false},  {INT64_MAX, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        const std::optional<Model::Slot> slot = workspace->slot(c.row, c.column);
        ASSERT_EQ(slot.has_value(), c.id.has_value());
        if (!slot)
            continue;
        EXPECT_EQ(slot->id, *c.id);
        EXPECT_EQ(slot->cell == nullptr, c.continuation);
    }

    // Pressing a continuation selects the cell spanning over it.
    workspace->toggle(workspace->slot(1, 2)->id);
    EXPECT_TRUE(workspace->slot(1, 1)->selected);
    EXPECT_EQ(workspace->focusedCell(), "d");
}

TEST(TableWorkspaceModel, TogglingFollowsTheLastAddedCell) {
    Workspace workspace(tableOfRows({{"a", "b"}}));
    // With no focused cell, the table itself is followed.
    EXPECT_EQ(workspace->followed(), "T");
    workspace->toggle("a");
    workspace->toggle("b");
    EXPECT_EQ(workspace->focusedCell(), "b");
    EXPECT_EQ(workspace->followed(), "b");
    workspace->toggle("b");
    // Removing the focused cell moves the focus to the one still selected instead of dropping it.
    EXPECT_EQ(workspace->focusedCell(), "a");
    workspace->toggle("a");
    EXPECT_FALSE(workspace->focusedCell());
    EXPECT_EQ(workspace->followed(), "T");
}

TEST(TableWorkspaceModel, PageClicksLookThroughFiftyElementsAtMost) {
    // A chain of spans below cell "a": "s1" is its child, "s49" lies 49 levels below it.
    TablePlan plan = tableOfRows({{"a", "b"}});
    plan.push_back(planElement("outside", "P", "Doc"));
    for (int level = 1; level <= 50; ++level)
        plan.push_back(planElement("s" + std::to_string(level), "Span",
                                   level == 1 ? "a" : "s" + std::to_string(level - 1)));
    // The clicked tag counts as the first of the fifty. From "s49" the way up passes 49 spans and
    // reaches "a" as the fiftieth; from "s50" the cell would be the fifty-first, so nothing is
    // selected. "outside" has no cell above it, and "missing" is not in the plan.
    struct Case {
        const char* tag;
        std::set<std::string> selected;
    } cases[] = {
        {"a", {"a"}}, {"s1", {"a"}}, {"s49", {"a"}}, {"s50", {}}, {"outside", {}}, {"missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Workspace workspace(plan);
        workspace->selectFromPage(c.tag);
        EXPECT_EQ(workspace->selection(), c.selected);
    }

    // Both tags lead up to "a", and a page click toggles, so the second click unselects what the
    // first selected.
    Workspace twice(plan);
    twice->selectFromPage("s49");
    twice->selectFromPage("s2");
    EXPECT_TRUE(twice->selection().empty());
}

TEST(TableWorkspaceModel, EnablementFollowsSelectionTablesAndEditing) {
    TablePlan plan = twoTables();
    plan.push_back(planElement("T3", "Table", "Doc"));
    plan.push_back(planElement("U0", "TR", "T3"));
    plan.push_back(planElement("g", "TD", "U0"));
    Workspace workspace(plan, "T2");
    EXPECT_FALSE(workspace->canSetRole());
    EXPECT_FALSE(workspace->canSplit());
    // One cell is enough for a role and for splitting, even without spans, while merging needs
    // two. Adding "f" therefore turns merging on and splitting off.
    workspace->toggle("e");
    EXPECT_TRUE(workspace->canSetRole());
    EXPECT_FALSE(workspace->canMerge());
    EXPECT_TRUE(workspace->canSplit());
    workspace->toggle("f");
    EXPECT_TRUE(workspace->canMerge());
    EXPECT_FALSE(workspace->canSplit());
    EXPECT_TRUE(workspace->canJoin());
    // The current table is left out, but the others keep their numbers among all the tables: "T3"
    // stays 3 although it is the second target.
    EXPECT_EQ(workspace->joinTargets(), (std::vector<Model::TableEntry>{{"T", 1}, {"T3", 3}}));
    // Two cells are still selected and other tables still exist, so only the editing callback,
    // asked again on each call, can close these actions.
    workspace.editable = false;
    EXPECT_FALSE(workspace->canMerge());
    EXPECT_FALSE(workspace->canJoin());
    EXPECT_FALSE(workspace->canAssociate());
    EXPECT_FALSE(workspace->canSeparate());

    Workspace single(tableOfRows({{"a"}}));
    EXPECT_FALSE(single->canJoin());
    EXPECT_TRUE(single->joinTargets().empty());
}

TEST(TableWorkspaceModel, AnotherTableClearsSelectionButKeepsTheHistory) {
    Workspace workspace(twoTables());
    workspace->toggle("a");
    workspace->setRole(Model::CellRole::columnHeader);
    workspace->toggle("b");
    // Leaves an error, a selection and a focus behind, so that the switch of table has all three
    // to clear.
    workspace->merge(); // one cell: refused
    ASSERT_TRUE(workspace->error());
    workspace->selectTable("T2");
    EXPECT_EQ(workspace->tableID(), "T2");
    EXPECT_TRUE(workspace->selection().empty());
    EXPECT_FALSE(workspace->focusedCell());
    EXPECT_FALSE(workspace->error());
    // The history belongs to the plan as a whole, so edits made in one table can still be undone
    // from another.
    EXPECT_EQ(workspace->history().size(), 1U);
    ASSERT_TRUE(workspace->grid());
    EXPECT_EQ(workspace->grid()->columns(), 2);
}

TEST(TableWorkspaceModel, JoinSeparateAndAnUndoneTable) {
    Workspace workspace(twoTables());
    workspace->join("T2");
    ASSERT_FALSE(workspace->error()) << *workspace->error();
    EXPECT_EQ(workspace->tableID(), "T");
    EXPECT_EQ(workspace->tables().size(), 1U);
    // The two rows of "T" and the one row of "T2" now form one table, and "T2" is gone from the
    // list.
    EXPECT_EQ(workspace->grid()->rowIDs().size(), 3U);

    workspace->separateLastSection();
    ASSERT_FALSE(workspace->error()) << *workspace->error();
    const std::vector<Model::TableEntry> tables = workspace->tables();
    ASSERT_EQ(tables.size(), 2U);
    // The id of the separated table is read from the list, since the operation chooses it.
    workspace->selectTable(tables[1].id);
    ASSERT_TRUE(workspace->grid());
    // The undo takes away the very table that is open. Its id stays selected without an element
    // behind it, so the grid must turn empty with a sentence instead of keeping old rows.
    workspace->undo();
    EXPECT_FALSE(workspace->grid());
    EXPECT_EQ(workspace->gridError(), "Select a table to open its grid.");
}

TEST(TableWorkspaceModel, ContentLabelsAndCellContents) {
    TablePlan plan = tableOfRows({{"a", "b"}, {"c", "d"}});
    plan.push_back(planElement("p1", "P", "b"));
    plan.push_back(planElement("p2", "P", "b"));
    plan.push_back(planElement("span", "Span", "p2"));
    Workspace workspace(plan);
    // Labels can be set after the model is built because the callback looks them up on each call.
    // "b" and "p2" have none, so the search goes on to their children and joins "North" and
    // "South". "d" has an empty one and nothing below it.
    workspace.labels = {{"a", "Region"}, {"p1", "North"}, {"span", "South"}, {"d", ""}};
    EXPECT_EQ(workspace->contentLabel(elementOf(plan, "a")), "Region");
    EXPECT_EQ(workspace->contentLabel(elementOf(plan, "b")), "North \u00B7 South");
    EXPECT_EQ(workspace->contentLabel(elementOf(plan, "d")), "");

    workspace->toggle("d");
    workspace->toggle("b");
    workspace->toggle("a");
    // Cells come in grid order although they were selected as "d", "b", "a", with rows and columns
    // counted from 1. "d" keeps its heading, followed by an empty line.
    EXPECT_EQ(workspace->cellContents(), "TD \u00B7 Row 1, column 1\nRegion\n\n"
                                         "TD \u00B7 Row 1, column 2\nNorth\n\n"
                                         "TD \u00B7 Row 2, column 2\n");
}

TEST(TableWorkspaceModel, ContentLabelsStopOneHundredLevelsDown) {
    TablePlan plan = tableOfRows({{"a"}});
    for (int level = 1; level <= 101; ++level)
        plan.push_back(planElement("s" + std::to_string(level), "Span",
                                   level == 1 ? "a" : "s" + std::to_string(level - 1)));
    Workspace workspace(plan);
    // An empty label counts as none, so the search would go on from "s100" to "s101"; that lies
    // 101 levels below the cell, one too deep, and its text is not found.
    workspace.labels = {{"s100", ""}, {"s101", "deep"}};
    EXPECT_EQ(workspace->contentLabel(elementOf(plan, "a")), "");
    // The same depth of 100 is still read when it has a label, which fixes the limit from both
    // sides.
    workspace.labels = {{"s100", "reached"}, {"s101", "deep"}};
    EXPECT_EQ(workspace->contentLabel(elementOf(plan, "a")), "reached");
}

TEST(TableWorkspaceModel, CancelAsksOnlyWhenThePlanDiffersFromTheShownOne) {
    // Before shown there is no plan to compare with, so leaving asks even though nothing was
    // edited.
    Workspace notShown(tableOfRows({{"a"}}), "T", false);
    EXPECT_EQ(notShown->cancel(), Model::Leaving::confirm);

    Workspace workspace(tableOfRows({{"a", "b"}}));
    EXPECT_EQ(workspace->cancel(), Model::Leaving::close);
    workspace->toggle("a");
    workspace->setRole(Model::CellRole::rowHeader);
    EXPECT_EQ(workspace->cancel(), Model::Leaving::confirm);
    EXPECT_TRUE(workspace->confirmingCancel());
    workspace->keepEditing();
    EXPECT_FALSE(workspace->confirmingCancel());
    // Back at the shown plan no question is needed, although a plan is waiting to be redone: the
    // plans are compared, not the history.
    workspace->undo();
    EXPECT_EQ(workspace->cancel(), Model::Leaving::close);
    // A summary adds no history, so a check for undo steps would miss this change and lose it
    // silently.
    workspace->setSummary("Totals by region");
    EXPECT_EQ(workspace->cancel(), Model::Leaving::confirm);
}

TEST(TableWorkspaceModel, BackHandsThePlanOverOnlyWhenEditingAndAccepted) {
    Workspace workspace(tableOfRows({{"a", "b"}}));
    workspace->toggle("a");
    workspace->setRole(Model::CellRole::columnHeader);

    workspace.editable = false;
    EXPECT_FALSE(workspace->back());
    EXPECT_EQ(workspace->error(), "Editing is unavailable.");
    workspace.editable = true;
    // Now editing is open and the receiver refuses: its sentence becomes the model's error, and
    // the edit stays in the history so the user can go on from there.
    workspace.refusal = "Associated headers must be header cells in the same table.";
    EXPECT_FALSE(workspace->back());
    EXPECT_EQ(workspace->error(), workspace.refusal);
    EXPECT_TRUE(workspace.saved.empty());
    EXPECT_EQ(workspace->history().size(), 1U);

    // The same plan goes through once the refusal is lifted; the single saved entry shows that
    // neither failed attempt had handed anything over.
    workspace.refusal.reset();
    EXPECT_TRUE(workspace->back());
    ASSERT_EQ(workspace.saved.size(), 1U);
    EXPECT_EQ(workspace.saved[0], workspace->plan());
}

TEST(TableWorkspaceModel, OverlayNumbersTheEditedPlanAndRenewsItsKey) {
    // There is no overlay until the workspace has been shown.
    Workspace notShown(tableOfRows({{"a"}}), "T", false);
    EXPECT_FALSE(notShown->overlayModel());

    Workspace workspace(tableOfRows({{"a", "b"}}));
    ASSERT_TRUE(workspace->overlayModel());
    const std::string key = workspace->overlayKey();
    const auto first = workspace->overlayModel();
    workspace->toggle("a");
    // Selecting a cell leaves the plan alone, so the key stays; a role change alters the plan and
    // must renew both the key and the overlay, or a view going by the key would keep drawing the
    // old structure.
    EXPECT_EQ(workspace->overlayKey(), key);
    workspace->setRole(Model::CellRole::columnHeader);
    EXPECT_NE(workspace->overlayKey(), key);
    EXPECT_NE(workspace->overlayModel(), first);
}

} // namespace
} // namespace pelorin::test
