// The structure workspace's start-up, property fields, change of selection and editing
// operations, on small plans over small inspections.

#include "tests/structure_workspace/WorkspaceFixture.h"

namespace pelorin::test {
namespace {

constexpr const char* insideItself = "An element can't be moved inside itself.";
// Both splitting operations report this sentence: split() for a table cell, and splitRuns() for
// cells, elements with text alternatives and elements with children.
constexpr const char* leafOnly = "Split a leaf text element without table attributes or text "
                                 "alternatives. Review those properties first.";

TEST(StructureWorkspaceStartUp, selectsTheDocumentSelectionWhenThePlanHoldsIt) {
    struct Case {
        const char* name;
        std::optional<std::string> selection;
        std::optional<std::string> expected;
    };
    // A selection that the plan doesn't hold is treated like no selection at all: both fall back
    // to the first element, doc. Keeping "gone" would leave the fields without an element to show.
    const Case cases[] = {
        {"inPlan", "p2", "p2"},
        {"notInPlan", "gone", "doc"},
        {"none", std::nullopt, "doc"},
    };
    for (const Case& row : cases) {
        FakeStructureWorkspaceHost host;
        host.open = taggedProject();
        host.selection = row.selection;
        StructureWorkspaceModel model(host);
        model.start();
        EXPECT_EQ(model.selected(), row.expected) << row.name;
        // Start-up must also load the fields, not just set the selection. Every case expects an
        // element, so reading the optional here is sound.
        EXPECT_EQ(model.role(), find(model.plan(), *row.expected).role) << row.name;
    }
}

TEST_F(WorkspaceTest, startUpTakesTheDraftPlanOrBuildsTheInitialOne) {
    start(untaggedProject());
    // The project is made a second time for comparison, which works because its ids are the same
    // on each call. Taking over a draft doesn't count as a change.
    EXPECT_EQ(model.plan(), *untaggedProject().edits.structure);
    EXPECT_FALSE(model.changed());

    start(taggedProject());
    EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p1", "p2", "t", "tr", "th", "td", "fig"}));
}

TEST_F(WorkspaceTest, startUpCommitsTypedInspectorValuesBeforeTakingThePlan) {
    // The hook stands for an inspector that still holds an unsaved value and writes it to the
    // project when asked. If start-up built the plan before asking, fig would be missing the
    // description.
    host.typedEditsHook = [this] {
        NodeEdit typed;
        typed.id = "fig";
        typed.alt = "Sales by quarter";
        host.open->edits.nodes.push_back(typed);
    };
    start(taggedProject());
    EXPECT_EQ(planned("fig").alt, "Sales by quarter");
}

TEST_F(WorkspaceTest, startUpWithoutAProjectDoesNothing) {
    // The host holds no project here, so start() must cope with that: the plan stays empty and the
    // general sentence is still available as the reason.
    model.start();
    EXPECT_TRUE(model.plan().empty());
    EXPECT_FALSE(model.supported());
    EXPECT_EQ(model.unsupportedReason(), "Reopen this PDF to map its page content.");
}

TEST_F(WorkspaceTest, applyWritesTheFieldsOfTheRole) {
    struct Case {
        const char* name;
        std::string id;
        std::function<void(StructureWorkspaceModel&)> type;
        std::function<void(const StructureItem&)> expect;
    };
    // Applying a data cell stores its cell attributes in full, with an empty scope, a span of 1
    // and an empty header list. The typed "Row" is discarded, because only a header cell keeps a
    // scope.
    const Case cases[] = {
        {"dataCellStoresAnEmptyScope", "td", [](auto& m) { m.setScope("Row"); },
         [](const StructureItem& cell) {
             EXPECT_EQ(cell.scope, "");
             EXPECT_EQ(cell.rowSpan, 1);
             EXPECT_EQ(cell.headers, Ids{});
         }},
        {"headerCellKeepsItsScope", "th", [](auto& m) { m.setScope("Column"); },
         [](const StructureItem& cell) { EXPECT_EQ(cell.scope, "Column"); }},
        {"cellAttributes", "td",
         [](auto& m) {
             m.setHeader("th", true);
             m.setColSpan(2);
         },
         [](const StructureItem& cell) {
             EXPECT_EQ(cell.headers, Ids{"th"});
             EXPECT_EQ(cell.colSpan, 2);
         }},
        {"otherRoleDropsCellAttributes", "td",
         [](auto& m) {
             m.setHeader("th", true);
             m.setRowSpan(3);
             // The role changes after the header and span were typed, so they are still in the
             // fields when apply() runs and have to be dropped there.
             m.setRole("P");
         },
         [](const StructureItem& cell) {
             EXPECT_EQ(cell.role, "P");
             // This tests whether the values are present, not what they hold: an empty scope or a
             // span of 1 would still fail. Another role must carry no cell attributes at all.
             EXPECT_FALSE(cell.scope || cell.rowSpan || cell.colSpan || cell.headers);
         }},
        {"textsExactlyAsTyped", "p1",
         [](auto& m) {
             m.setAlt("");
             m.setLanguage("en-GB");
             m.setActualText(" spaced ");
         },
         [](const StructureItem& p) {
             EXPECT_EQ(p.alt, "");
             EXPECT_EQ(p.language, "en-GB");
             EXPECT_EQ(p.actualText, " spaced ");
         }},
        {"emptyParentIsNone", "p1", [](auto& m) { m.setParentID(""); },
         [](const StructureItem& p) { EXPECT_EQ(p.parent, std::nullopt); }},
    };
    for (const Case& row : cases) {
        start(taggedProject(), row.id);
        row.type(model);
        // The model's message is added to the failure text, so a rejected case shows why the
        // fields were refused.
        EXPECT_TRUE(model.apply()) << row.name << ": " << model.error().value_or("");
        row.expect(planned(row.id));
    }
}

// Absent text leaves the file's entry as it is and empty text removes it: passing over an
// element whose texts are absent must not turn them into removals.
TEST_F(WorkspaceTest, passingOverAnElementKeepsItsAbsentTexts) {
    start(untaggedProject(), "a");
    const StructureItem before = planned("a");
    // Without this precondition the test could pass for the wrong reason, since it's about texts
    // that are absent and not about empty ones.
    ASSERT_FALSE(before.alt || before.language || before.actualText);
    // Leaving a applies its fields. A field shows absent text as empty, so apply() must tell an
    // untouched field from a cleared one, or merely looking at a would store three removals.
    select("b");
    EXPECT_EQ(planned("a"), before);
    EXPECT_FALSE(planned("a").alt || planned("a").language || planned("a").actualText);

    select("a");
    model.setLanguage("fr");
    select("b");
    EXPECT_EQ(planned("a").language, "fr");
    EXPECT_FALSE(planned("a").alt);
    select("a");
    // Clearing a language that was set stores empty text, which differs from never having set one:
    // the first asks for removal, the second leaves the file's entry alone.
    model.setLanguage("");
    select("b");
    EXPECT_EQ(planned("a").language, "");
}

TEST_F(WorkspaceTest, applyThatFailsKeepsThePlanAndReportsTheSentence) {
    struct Case {
        const char* name;
        std::function<void(StructureWorkspaceModel&)> type;
        const char* message;
    };
    const Case cases[] = {
        {"language", [](auto& m) { m.setLanguage("not a language"); }, badLanguage},
        // Spans are kept as typed, so an out-of-range value reaches the validity message.
        {"spanZero", [](auto& m) { m.setRowSpan(0); },
         "Only table cells can have table attributes, and only header cells can have a scope. "
         "Use spans from 1 to 1,000."},
        {"span1001", [](auto& m) { m.setColSpan(1001); },
         "Only table cells can have table attributes, and only header cells can have a scope. "
         "Use spans from 1 to 1,000."},
    };
    for (const Case& row : cases) {
        start(taggedProject(), "td");
        // The plan is copied before typing, so the comparison below is with the earlier state and
        // not with the model's own plan.
        const Plan before = model.plan();
        row.type(model);
        EXPECT_FALSE(model.apply()) << row.name;
        EXPECT_EQ(model.error(), row.message) << row.name;
        EXPECT_EQ(model.plan(), before) << row.name;
    }
}

TEST_F(WorkspaceTest, applyForAnUnknownTargetFailsSilently) {
    start(taggedProject(), "p1");
    // No message is set for a missing target, so the returned false is the only sign that nothing
    // was applied.
    EXPECT_FALSE(model.apply(std::string("gone")));
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(WorkspaceTest, aFailedApplyKeepsTheOldRowUntilTheFieldsAreCorrected) {
    start(taggedProject(), "p1");
    model.setLanguage("not a language");
    // Changing the selection first applies p1's fields, which fails on the language. The new
    // selection is left standing until the queued work is delivered, so both states can be
    // checked.
    model.setSelected("p2");
    // The list is still handling its own change: the selection goes back on the next turn.
    EXPECT_EQ(model.selected(), "p2");
    deliver();
    EXPECT_EQ(model.selected(), "p1");
    EXPECT_EQ(model.error(), badLanguage);
    EXPECT_FALSE(model.restoringSelection());
    // Putting the selection back neither applied nor loaded anything.
    EXPECT_EQ(model.language(), "not a language");
    // The rejected text lives on in the field, where it can be corrected, while the plan keeps the
    // value from before.
    EXPECT_EQ(planned("p1").language, "");

    model.setLanguage("en-GB");
    select("p2");
    EXPECT_EQ(model.selected(), "p2");
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(planned("p1").language, "en-GB");
    // The field now shows p2's own empty language, which proves that the fields were loaded again
    // and not carried over from p1.
    EXPECT_EQ(model.language(), "");
}

TEST_F(WorkspaceTest, pickingATagOnThePageSelectsItAfterApplyingThePreviousFields) {
    start(taggedProject(), "p1");
    model.setAlt("Opening paragraph");
    // A pick on the page follows the same path as a change in the list: the old element's fields
    // are applied first, then the selection moves.
    model.overlayContext()->select("p2", 2);
    deliver();
    EXPECT_EQ(model.selected(), "p2");
    EXPECT_EQ(planned("p1").alt, "Opening paragraph");

    // The bad value now belongs to p2, so the pick of h is turned back and p2 stays selected after
    // delivery.
    model.setLanguage("not a language");
    model.overlayContext()->select("h", 1);
    deliver();
    EXPECT_EQ(model.selected(), "p2");
}

TEST_F(WorkspaceTest, moveSwapsWithTheNeighbouringSibling) {
    struct Case {
        const char* name;
        std::string selected;
        int direction;
        bool can;
        Ids order;
    };
    const Ids unchanged{"doc", "h", "p1", "p2", "t", "tr", "th", "td", "fig"};
    // A move swaps two places in the plan and leaves what stands between them. Moving fig earlier
    // swaps index 8 with t at index 4, so t ends up behind its own row and cells. The tree is
    // still right, because elements name their parents by id.
    const Case cases[] = {
        {"firstEarlier", "h", -1, false, unchanged},
        {"lastLater", "fig", 1, false, unchanged},
        {"onlyChild", "tr", -1, false, unchanged},
        {"later", "h", 1, true, {"doc", "p1", "h", "p2", "t", "tr", "th", "td", "fig"}},
        // Other elements stand between the figure and the table in the plan.
        {"earlierPastOthers",
         "fig",
         -1,
         true,
         {"doc", "h", "p1", "p2", "fig", "tr", "th", "td", "t"}},
    };
    for (const Case& row : cases) {
        start(taggedProject(), row.selected);
        EXPECT_EQ(model.canMove(row.direction), row.can) << row.name;
        // move() is called even where canMove() says no, to show that the refused direction leaves
        // the plan as it was.
        model.move(row.direction);
        EXPECT_EQ(planIDs(), row.order) << row.name;
    }
}

TEST_F(WorkspaceTest, moveNeitherAppliesNorClearsTheErrorLine) {
    start(taggedProject(), "p1");
    model.setLanguage("not a language");
    EXPECT_FALSE(model.apply());
    // A swap changes only the order, so it goes ahead although p1's fields can't be applied. The
    // message stays because the bad language is still waiting in the field.
    model.move(1);
    EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p2", "p1", "t", "tr", "th", "td", "fig"}));
    EXPECT_EQ(planned("p1").language, "");
    EXPECT_EQ(model.error(), badLanguage);
}

TEST_F(WorkspaceTest, dragMovesRowsInListOrder) {
    // List order: doc 0, h 1, p1 2, p2 3, t 4, tr 5, th 6, td 7, fig 8.
    struct Case {
        const char* name;
        std::vector<std::int64_t> from;
        // The destination is a gap counted before the moved row is taken out, so 9 means after the
        // last of the nine rows. Dropping p1 from row 2 at 7 puts it just before td.
        std::int64_t to;
        Ids order;
        std::string moved;
        std::optional<std::string> parent; // of the moved element afterwards
        std::optional<std::string> error;
    };
    const Ids unchanged{"doc", "h", "p1", "p2", "t", "tr", "th", "td", "fig"};
    // The moved element takes the parent of the row it's dropped before, so p1 dropped before td
    // goes under tr. Dropping t before th would put it under its own row and is refused with a
    // message. Rows or destinations outside the list are ignored without one.
    const Case cases[] = {
        {"ontoItself", {2}, 2, unchanged, "p1", "doc", insideItself},
        {"underOwnDescendant", {4}, 6, unchanged, "t", "doc", insideItself},
        {"afterTheLastRow",
         {2},
         9,
         {"doc", "h", "p2", "t", "tr", "th", "td", "fig", "p1"},
         "p1",
         "doc",
         std::nullopt},
        // The root has no parent: the row takes the last row's parent.
        {"beforeARowWithoutParent",
         {1},
         0,
         {"h", "doc", "p1", "p2", "t", "tr", "th", "td", "fig"},
         "h",
         "doc",
         std::nullopt},
        {"intoAnotherLevel",
         {2},
         7,
         {"doc", "h", "p2", "t", "tr", "th", "p1", "td", "fig"},
         "p1",
         "tr",
         std::nullopt},
        {"noRows", {}, 3, unchanged, "p1", "doc", std::nullopt},
        {"negative", {-1}, 3, unchanged, "p1", "doc", std::nullopt},
        {"pastTheEnd", {9}, 3, unchanged, "p1", "doc", std::nullopt},
        {"negativeDestination", {2}, -1, unchanged, "p1", "doc", std::nullopt},
    };
    for (const Case& row : cases) {
        start(taggedProject(), "fig");
        model.drag(row.from, row.to);
        EXPECT_EQ(planIDs(), row.order) << row.name;
        // Where nothing should move, this checks that the parent is untouched as well, since a
        // changed parent wouldn't show in the order of ids.
        EXPECT_EQ(planned(row.moved).parent, row.parent) << row.name;
        EXPECT_EQ(model.error(), row.error) << row.name;
    }
}

TEST_F(WorkspaceTest, aDropSelectsTheMovedRowAndAppliesTheFieldsFirst) {
    start(taggedProject(), "fig");
    model.setAlt("Sales chart");
    model.drag({2}, 9);
    EXPECT_EQ(model.selected(), "p1");
    EXPECT_EQ(planned("fig").alt, "Sales chart");

    // p1 is selected after the first drop, so the bad language is typed there. Dragging h must
    // then be refused as a whole: the fields are applied before any row moves, and the order from
    // the first drop stays.
    model.setLanguage("not a language");
    model.drag({1}, 9);
    EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p2", "t", "tr", "th", "td", "fig", "p1"}));
    EXPECT_EQ(model.error(), badLanguage);
}

TEST_F(WorkspaceTest, combineJoinsTheNextElementAtTheSameLevel) {
    start(taggedProject(), "p1");
    model.combine();
    // The joined element leaves the plan, but its id is kept in merges, which is what lets split()
    // bring it back.
    EXPECT_EQ(planned("p1").merges, Ids{"p2"});
    EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p1", "t", "tr", "th", "td", "fig"}));

    // fig is the last child of doc, so there is no following sibling. The elements under other
    // parents aren't considered, and the plan must stay unchanged.
    select("fig");
    model.combine();
    EXPECT_EQ(model.error(), "There's nothing after this element at the same level to combine "
                             "with. Move it next to the other element first.");
    EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p1", "t", "tr", "th", "td", "fig"}));
}

TEST_F(WorkspaceTest, separateUndoesACombineOrSplitsContent) {
    start(taggedProject(), "p1");
    model.combine();
    model.split();
    EXPECT_EQ(planIDs(), (Ids{"doc", "h", "p1", "p2", "t", "tr", "th", "td", "fig"}));
    // After the undo the list of merges is absent, not empty, so p1 is as it was before the
    // combine.
    EXPECT_EQ(planned("p1").merges, std::nullopt);

    start(untaggedProject(), "c");
    model.split();
    ASSERT_EQ(model.plan().size(), 10u);
    // c stands at index 3, so the new element must be at 4, directly behind it. c keeps its first
    // content item and the other two go together into one new element, which turns nine elements
    // into ten.
    const StructureItem& rest = model.plan()[4];
    EXPECT_EQ(planned("c").content, Ids{"c3"});
    EXPECT_EQ(rest.content, (Ids{"c4", "c9"}));
    EXPECT_EQ(rest.role, "P");
    EXPECT_EQ(rest.parent, "doc");
    EXPECT_NE(rest.id, "c");
    EXPECT_EQ(model.selected(), "c");
}

TEST_F(WorkspaceTest, separateRefusesContentItCannotSplitSafely) {
    struct Case {
        const char* name;
        std::string id;
        std::function<void(StructureWorkspaceModel&)> type;
        const char* message;
    };
    // The texts are typed but not applied beforehand, and the split must take them into account
    // all the same. An alternative written for three lines would be wrong for either part.
    const Case cases[] = {
        {"alternative", "c", [](auto& m) { m.setAlt("Three lines"); },
         "Review and clear combined text alternatives before splitting."},
        {"replacement", "c", [](auto& m) { m.setActualText("Three lines"); },
         "Review and clear combined text alternatives before splitting."},
        // A copied cell would add a cell to the row and change the table's grid.
        {"dataCell", "cell2", [](auto&) {}, leafOnly},
    };
    for (const Case& row : cases) {
        start(untaggedProject(), row.id);
        row.type(model);
        model.split();
        EXPECT_EQ(model.error(), row.message) << row.name;
        EXPECT_EQ(model.plan().size(), 9u) << row.name;
        // The element must keep all its items after a refusal: three for c and two for cell2.
        EXPECT_EQ(planned(row.id).content.size(), row.id == "c" ? 3u : 2u) << row.name;
    }
}

TEST_F(WorkspaceTest, addContainerAppendsASectionAndSelectsIt) {
    start(taggedProject(), "p1");
    model.addContainer();
    const StructureItem& added = model.plan().back();
    EXPECT_EQ(added.role, "Sect");
    EXPECT_EQ(added.parent, "doc");
    EXPECT_TRUE(added.content.empty());
    // The new section becomes the selection and its fields are loaded, so the parent field shows
    // doc straight away.
    EXPECT_EQ(model.selected(), added.id);
    EXPECT_EQ(model.parentID(), "doc");
}

TEST_F(WorkspaceTest, addContainerWithFailingFieldsKeepsTheCurrentSelection) {
    start(taggedProject(), "p1");
    model.setLanguage("not a language");
    model.addContainer();
    deliver();
    // The section is added although p1's fields fail; only the move to it is undone. Delivery has
    // to run first, because the selection goes back on a later turn.
    EXPECT_EQ(model.plan().back().role, "Sect");
    EXPECT_EQ(model.selected(), "p1");
    EXPECT_EQ(model.error(), badLanguage);
}

TEST_F(WorkspaceTest, anEmptyPlanSelectsNothingAndStillTakesAContainer) {
    LocalProject project = untaggedProject();
    project.edits.structure = Plan{};
    start(project);
    EXPECT_EQ(model.selected(), std::nullopt);
    EXPECT_FALSE(model.item());
    model.addContainer();
    ASSERT_EQ(model.plan().size(), 1u);
    EXPECT_EQ(model.selected(), model.plan().front().id);
    // With no root to hang from, the first container has no parent and becomes the root itself.
    EXPECT_EQ(model.plan().front().parent, std::nullopt);
}

TEST_F(WorkspaceTest, removeSelectsTheRowBeforeTheRemovedOne) {
    struct Case {
        const char* name;
        Plan plan;
        std::string removed;
        std::optional<std::string> selected;
    };
    // Two plans put the empty section at either end. In front it has no row before it, so the
    // selection falls to the one that follows, doc. Behind it stands after cell2, which is
    // selected next.
    Plan leading = *untaggedProject().edits.structure;
    leading.insert(leading.begin(), element("s", "Sect"));
    Plan trailing = *untaggedProject().edits.structure;
    trailing.push_back(element("s", "Sect", "doc"));
    const Case cases[] = {
        {"first", leading, "s", "doc"},
        {"middle", trailing, "s", "cell2"},
        {"only", Plan{element("s", "Sect")}, "s", std::nullopt},
    };
    for (const Case& row : cases) {
        LocalProject project = untaggedProject();
        project.edits.structure = row.plan;
        start(project, row.removed);
        // Typed values of the removed element go nowhere.
        model.setAlt("typed");
        EXPECT_TRUE(model.canRemove()) << row.name;
        model.remove();
        EXPECT_EQ(model.plan().size(), row.plan.size() - 1) << row.name;
        EXPECT_EQ(model.selected(), row.selected) << row.name;
        EXPECT_FALSE(model.restoringSelection()) << row.name;
        // The typed text must reach neither the fields nor the plan entry of the newly selected
        // element. This is skipped when the removed element was the only one.
        if (row.selected) {
            EXPECT_EQ(model.alt(), "") << row.name;
            EXPECT_EQ(planned(*row.selected).alt, std::nullopt) << row.name;
        }
    }
}

TEST_F(WorkspaceTest, removeRefusesAnElementThatHoldsSomething) {
    start(untaggedProject(), "a");
    EXPECT_FALSE(model.canRemove());
    // remove() checks the condition itself, so calling it while the button is disabled gives a
    // message and changes nothing.
    model.remove();
    EXPECT_EQ(model.error(), "Only an element with no content and no children can be removed.");
    EXPECT_EQ(model.plan().size(), 9u);
    EXPECT_EQ(model.selected(), "a");
}

TEST_F(WorkspaceTest, splitRunsMakesOneElementPerRun) {
    start(untaggedProject(), "b");
    ASSERT_TRUE(model.canSplitRuns());
    model.splitRuns();
    // An element with a single run has nothing to divide: its content is replaced by that run and
    // the plan keeps its nine elements.
    EXPECT_EQ(planned("b").content, Ids{"c2a"});
    EXPECT_EQ(model.plan().size(), 9u);

    start(untaggedProject(), "a");
    model.splitRuns();
    // Three runs need two more elements, 9 + 2 = 11. The size is asserted first because the lines
    // below index into the plan.
    ASSERT_EQ(model.plan().size(), 11u);
    const Plan& plan = model.plan();
    EXPECT_EQ(plan[1].id, "a");
    EXPECT_EQ(plan[1].content, Ids{"r1"});
    EXPECT_EQ(plan[2].content, Ids{"r2"});
    EXPECT_EQ(plan[3].content, Ids{"r3"});
    // The new elements copy the role and parent of a, but each needs an id of its own; a keeps the
    // original id, so the selection stays valid.
    for (std::size_t index : {2u, 3u}) {
        EXPECT_EQ(plan[index].role, "P");
        EXPECT_EQ(plan[index].parent, "doc");
        EXPECT_TRUE(Uuid::parse(plan[index].id));
    }
    EXPECT_NE(plan[2].id, plan[3].id);
    EXPECT_EQ(model.selected(), "a");
}

TEST_F(WorkspaceTest, splitRunsRefusesElementsThatAreNotPlainLeaves) {
    struct Case {
        const char* name;
        std::string id;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"dataCell", "cell", [] {}},
        {"alternative", "a", [this] { model.setAlt("Intro"); }},
        {"replacement", "a", [this] { model.setActualText("Intro"); }},
        {"container", "a",
         [this] {
             // Turns a into a container by moving b under it. Selecting a again applies b's parent
             // field, so the child is in the plan before the split.
             select("b");
             model.setParentID("a");
             select("a");
         }},
    };
    for (const Case& row : cases) {
        start(untaggedProject(), row.id);
        row.prepare();
        // The size is taken after the preparation, so the check covers the split alone.
        const std::size_t size = model.plan().size();
        model.splitRuns();
        EXPECT_EQ(model.error(), leafOnly) << row.name;
        EXPECT_EQ(model.plan().size(), size) << row.name;
        EXPECT_EQ(planned(row.id).content.size(), 1u) << row.name;
    }
}

TEST_F(WorkspaceTest, splitRunsStopsSilentlyWithoutRuns) {
    for (const char* id : {"c", "img", "tbl"}) {
        start(untaggedProject(), id);
        EXPECT_FALSE(model.canSplitRuns()) << id;
        // Having no runs isn't an error, unlike an element that has runs but can't be split. The
        // call must leave no message and must not mark the plan as changed.
        model.splitRuns();
        EXPECT_EQ(model.plan().size(), 9u) << id;
        EXPECT_FALSE(model.changed()) << id;
        EXPECT_EQ(model.error(), std::nullopt) << id;
    }
}

} // namespace
} // namespace pelorin::test
