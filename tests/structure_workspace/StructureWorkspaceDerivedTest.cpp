// What the structure workspace derives for its sheet: the element list, the pickers' options,
// pages, labels and which buttons are enabled.

#include "tests/structure_workspace/WorkspaceFixture.h"

#include "Pelorin/model/structure/ParentChoices.h"

#include "core/structure/StructurePlan.h"
#include "core/structure/StructureRow.h"

#include <algorithm>

namespace pelorin::test {
namespace {

using Option = StructureWorkspaceModel::Option;

// The parent picker's choices for the present plan and selection, every row made.
std::vector<Option> parentOptions(const StructureWorkspaceModel& model) {
    // The choices are built from the model's present plan and selection on each call, so a test
    // must call this again after selecting or applying. Labels are asked for by row number, which
    // is why the loop counts rows.
    const ParentChoices choices(model, model.parentCandidates(), model.selected());
    std::vector<Option> options;
    for (std::size_t row = 0; row < choices.size(); ++row)
        options.push_back({choices.value(row), choices.label(row)});
    return options;
}

// Drops the labels, so that a test can compare which entries are offered and in what order without
// repeating their wording.
std::vector<std::string> values(const std::vector<Option>& options) {
    std::vector<std::string> result;
    for (const Option& option : options)
        result.push_back(option.value);
    return result;
}

TEST_F(WorkspaceTest, rowsFollowTheListOrderWithDepthsAndPlaceholders) {
    LocalProject project = taggedProject();
    // The header cell stands last in the plan but is listed with its row.
    Plan plan = StructurePlan::initial(*project.inspection);
    // The initial plan ends with th, td, fig at indexes 6 to 8. The rotation makes that td, fig,
    // th, which puts the figure between the two cells of the same row.
    std::rotate(plan.begin() + 6, plan.begin() + 7, plan.end());
    project.edits.structure = plan;
    start(project, "th");
    std::vector<std::string> ids;
    for (const auto& row : rows())
        ids.push_back(row.id);
    // Children are listed under their parent, and siblings keep their plan order. So td now comes
    // before th, yet both still stand under tr and ahead of fig, although th is last in the plan.
    EXPECT_EQ(ids, (Ids{"doc", "h", "p1", "p2", "t", "tr", "td", "th", "fig"}));
    std::vector<std::string> listed;
    for (const StructureItem& element : model.ordered())
        listed.push_back(element.id);
    EXPECT_EQ(listed, ids);
    // The selected row counts places in the list, not in the plan: th is at 7 here but at 8 in the
    // rotated plan.
    EXPECT_EQ(model.selectedRow(), 7u);
    const auto shown = rows();
    EXPECT_EQ(shown[0].label, "Whole document");
    EXPECT_EQ(shown[0].depth, 0);
    // Depth counts the parents above an element: doc is 0, the table t is 1 and its row tr is 2.
    EXPECT_EQ(shown[5].depth, 2);
    EXPECT_EQ(shown[5].placeholder, "Empty group");
    EXPECT_EQ(shown[8].placeholder, "No description yet");
    EXPECT_EQ(shown[2].placeholder, "No text on the page");
    EXPECT_EQ(shown[7].name, StructureRow::name("TH"));
    EXPECT_EQ(shown[7].role, "TH");
    EXPECT_FALSE(shown[7].flagged);
}

TEST_F(WorkspaceTest, theListLeavesOutOrphansAndCycles) {
    LocalProject project = untaggedProject();
    Plan plan = *project.edits.structure;
    // None of the three added elements can be reached from a root: the parent of "lost" isn't in
    // the plan, and x and y name each other. The plan grows to 12 elements while the list stays at
    // 9, and a walk that followed parents without a guard would never leave the x and y pair.
    plan.push_back(element("lost", "Sect", "missing"));
    plan.push_back(element("x", "Sect", "y"));
    plan.push_back(element("y", "Sect", "x"));
    project.edits.structure = plan;
    start(project);
    EXPECT_EQ(model.ordered().size(), 9u);
    EXPECT_EQ(rows().size(), 9u);
}

TEST_F(WorkspaceTest, theListStopsAtAHundredLevels) {
    LocalProject project = untaggedProject();
    Plan plan{element("0", "Sect")};
    // Builds one chain of 121 elements, "0" to "120", each the child of the one before. All of
    // them hang from a root, so it's the depth limit alone that brings the list down to 100.
    for (int level = 1; level <= 120; ++level)
        plan.push_back(element(std::to_string(level), "Sect", std::to_string(level - 1)));
    project.edits.structure = plan;
    start(project);
    EXPECT_EQ(model.ordered().size(), 100u);
}

TEST_F(WorkspaceTest, pageOfTheSelection) {
    struct Case {
        const char* name;
        std::function<LocalProject()> project;
        std::string selected;
        std::int64_t page;
        std::int64_t canvasPage; // the overlay's first page of the element, else `page`
    };
    // Without a page or content of its own an element reports page 1, as fig and tbl do. The two
    // page values part for tbl: page() stays at 1, while canvasPage() finds the table on page 3
    // through the overlay.
    const Case cases[] = {
        {"taggedPage", taggedProject, "p2", 2, 2},
        {"tagWithoutPage", taggedProject, "fig", 1, 1},
        {"firstContentItem", untaggedProject, "c", 2, 2},
        {"image", untaggedProject, "img", 3, 3},
        {"noContentOfItsOwn", untaggedProject, "tbl", 1, 3},
    };
    for (const Case& row : cases) {
        start(row.project(), row.selected);
        EXPECT_EQ(model.page(), row.page) << row.name;
        EXPECT_EQ(model.canvasPage(), row.canvasPage) << row.name;
    }
    // With no elements there is no selection either, so the canvas page must be absent and not
    // fall back to 1.
    LocalProject empty = untaggedProject();
    empty.edits.structure = Plan{};
    start(empty);
    EXPECT_EQ(model.canvasPage(), std::nullopt);
}

TEST(StructureWorkspaceSupport, taggedOrAuthorableDocumentsAreSupported) {
    struct Case {
        const char* name;
        std::function<void(LocalProject&)> change;
        bool supported;
        std::string reason;
    };
    const std::string reopen = "Reopen this PDF to map its page content.";
    const Case cases[] = {
        {"authorable", [](LocalProject&) {}, true, reopen},
        {"reasonGiven",
         [](LocalProject& p) {
             PDFInspection inspection = *p.inspection;
             inspection.authoringReason = "The page content uses an unsupported encoding.";
             p.inspection = inspection;
         },
         false, "The page content uses an unsupported encoding."},
        {"noReasonReported",
         [](LocalProject& p) {
             PDFInspection inspection = *p.inspection;
             // A reason that is absent doesn't count as permission: the document becomes
             // unsupported, and the general sentence stands in for the missing reason.
             inspection.authoringReason.reset();
             p.inspection = inspection;
         },
         false, reopen},
        {"noContent",
         [](LocalProject& p) {
             PDFInspection inspection = *p.inspection;
             // Content that is present but empty leaves nothing to map, so it's refused in the
             // same way as a missing reason, even though the reason itself is unchanged.
             inspection.content = std::vector<PDFContentItem>{};
             p.inspection = inspection;
         },
         false, reopen},
        {"tagged", [](LocalProject& p) { p = taggedProject(); }, true, reopen},
    };
    for (const Case& row : cases) {
        FakeStructureWorkspaceHost host;
        host.open = untaggedProject();
        // The case must change the host's project before start(), because the model takes its
        // state from the host at that point. A new host and model for each case keeps one document
        // from affecting the next.
        row.change(*host.open);
        StructureWorkspaceModel model(host);
        model.start();
        EXPECT_EQ(model.supported(), row.supported) << row.name;
        EXPECT_EQ(model.canSave(), row.supported) << row.name;
        // The sentence is returned for supported documents as well, so a caller has to ask
        // supported() before showing it.
        EXPECT_EQ(model.unsupportedReason(), row.reason) << row.name;
    }
}

TEST_F(WorkspaceTest, artifactIsACommonRoleOnlyWhereItCannotDropATag) {
    // In the tagged document Artifact is missing from the common roles until the element already
    // has that role. It's then added at the end, so that the picker can show its own current
    // value. The untagged document offers it from the start.
    start(taggedProject(), "p1");
    EXPECT_EQ(values(model.commonRoles()),
              (Ids{"P", "H1", "H2", "H3", "H4", "H5", "H6", "L", "LI", "Table", "Figure", "Caption",
                   "Link", "Form", "Note", "Sect"}));
    model.setRole("Artifact");
    EXPECT_EQ(values(model.commonRoles()).back(), "Artifact");

    start(untaggedProject(), "a");
    EXPECT_EQ(values(model.commonRoles()).back(), "Artifact");
    EXPECT_EQ(model.commonRoles()[1].label, StructureRow::name("H1"));

    // The remaining roles are a separate list. Its size and both ends are checked, so adding,
    // dropping or reordering a role at either end shows up here.
    const auto more = model.moreRoles();
    EXPECT_EQ(more.size(), 22u);
    EXPECT_EQ(more.front().value, "Document");
    EXPECT_EQ(more.back().value, "BibEntry");
}

TEST_F(WorkspaceTest, parentOptionsLeaveOutTheSelectionAndArtifacts) {
    LocalProject project = untaggedProject();
    // The role is changed in the draft plan before start(), so b is already an artifact when the
    // model loads it. With a selected, both a and b must be missing from the choices, for
    // different reasons.
    find(*project.edits.structure, "b").role = "Artifact";
    start(project, "a");
    const auto options = parentOptions(model);
    // The first choice has an empty value and stands for no parent. The others join the role's
    // name and the element's label with a middle dot.
    EXPECT_EQ(options.front(), (Option{"", "Document root"}));
    EXPECT_EQ(values(options), (Ids{"", "doc", "c", "img", "tbl", "row", "cell", "cell2"}));
    EXPECT_EQ(options[1].label, "Document · Whole document");
}

TEST_F(WorkspaceTest, parentNamesCutTheLabelAtThirtyCharacters) {
    start(untaggedProject(), "c");
    std::string accented;
    for (int count = 0; count < 40; ++count)
        accented += "e\xCC\x81"; // e with a combining acute accent: one character
    // The label comes from the element in the plan, so the typed text has to be applied before
    // planned("c") can supply it.
    model.setActualText(accented);
    ASSERT_TRUE(model.apply());
    std::string expected = StructureRow::name("P") + " · ";
    // Each character is two code points and three bytes, so the 40 typed ones take 120 bytes and
    // the 30 kept take 90. Cutting at 30 code points would leave 15 characters, and cutting at 30
    // bytes would leave 10.
    for (int count = 0; count < 30; ++count)
        expected += "e\xCC\x81";
    EXPECT_EQ(model.parentName(planned("c")), expected);
    // An element with no text gives its role name alone, without a trailing separator.
    EXPECT_EQ(model.parentName(element("loose", "Sect")), StructureRow::name("Sect"));
}

TEST_F(WorkspaceTest, availableHeadersAreTheOtherHeaderCellsOfTheSameTable) {
    LocalProject project = taggedProject();
    // This project has no draft plan, so start() builds one from the inspection. That is how the
    // second table, with its own header cell, gets into the plan.
    PDFInspection inspection = *project.inspection;
    inspection.nodes.push_back(pagedNode("t2", "Table", "doc", 3));
    inspection.nodes.push_back(pagedNode("tr2", "TR", "t2", 3));
    inspection.nodes.push_back(pagedNode("th2", "TH", "tr2", 3));
    project.inspection = inspection;
    struct Case {
        std::string selected;
        std::vector<Option> headers;
    };
    // td is offered th but not th2, which belongs to the other table. th and th2 are the only
    // header cells of their tables and aren't offered to themselves, and p1 stands in no table.
    const Case cases[] = {
        {"td", {{"th", "Header with no text"}}},
        {"th", {}},
        {"p1", {}},
        {"th2", {}},
    };
    for (const Case& row : cases) {
        start(project, row.selected);
        EXPECT_EQ(model.availableHeaders(), row.headers) << row.selected;
    }
}

// The pickers' choices are kept between keystrokes: they must still follow the selection and
// every change applied to the plan.
TEST_F(WorkspaceTest, pickerChoicesFollowTheSelectionAndAppliedChanges) {
    start(untaggedProject(), "cell2");
    EXPECT_EQ(values(parentOptions(model)),
              (Ids{"", "doc", "a", "b", "c", "img", "tbl", "row", "cell"}));
    EXPECT_TRUE(model.availableHeaders().empty());

    // Two applied changes must each renew a different list: making cell a header adds it to the
    // headers for cell2, and making b an artifact takes it out of the parents. Choices kept from
    // the first look at cell2 would show neither.
    select("cell");
    model.setRole("TH");
    ASSERT_TRUE(model.apply());
    select("b");
    model.setRole("Artifact");
    ASSERT_TRUE(model.apply());
    select("cell2");
    EXPECT_EQ(values(parentOptions(model)),
              (Ids{"", "doc", "a", "c", "img", "tbl", "row", "cell"}));
    // The label must be renewed too, since it begins with the role's name and cell has changed
    // from a data cell to a header cell.
    EXPECT_EQ(parentOptions(model).back().label, model.parentName(planned("cell")));
    EXPECT_EQ(values(model.availableHeaders()), (Ids{"cell"}));
    select("cell");
    EXPECT_TRUE(model.availableHeaders().empty());
}

TEST_F(WorkspaceTest, headerLabelsAreCutAtAHundredCharacters) {
    LocalProject project = untaggedProject();
    Plan& plan = *project.edits.structure;
    find(plan, "cell").role = "TH";
    // The header has an alternative text of 120 characters, which serves as its label and is cut
    // to 100. This limit is separate from the 30 characters used for parent names.
    find(plan, "cell").alt = std::string(120, 'x');
    start(project, "cell2");
    EXPECT_EQ(model.availableHeaders(), (std::vector<Option>{{"cell", std::string(100, 'x')}}));
}

TEST_F(WorkspaceTest, cellFieldsShowForTableCellRoles) {
    start(taggedProject(), "th");
    EXPECT_TRUE(model.editsCell());
    EXPECT_TRUE(model.editsHeaderScope());
    // The role is set but not applied, so these answers follow the field being edited and not the
    // role still in the plan.
    model.setRole("TD");
    EXPECT_TRUE(model.editsCell());
    EXPECT_FALSE(model.editsHeaderScope());
    model.setRole("P");
    EXPECT_FALSE(model.editsCell());
    EXPECT_EQ(values(StructureWorkspaceModel::scopeOptions()), (Ids{"", "Row", "Column", "Both"}));
    EXPECT_EQ(StructureWorkspaceModel::scopeOptions().front().label, "Unspecified");
}

TEST_F(WorkspaceTest, buttonsFollowTheSelectionAndEditing) {
    struct Case {
        const char* name;
        std::function<LocalProject()> project;
        std::string selected;
        bool editing;
        bool combine, separate, remove, group, grid, splitRuns, untaggedTools;
    };
    // Removal needs an element that holds nothing, not open editing: p1 can be removed even when
    // read-only, while row can't because it has child cells. The grid button works for p1, outside
    // any table, because the document has one.
    const Case cases[] = {
        {"taggedParagraph", taggedProject, "p1", true, true, false, true, true, true, false, false},
        {"taggedReadOnly", taggedProject, "p1", false, false, false, true, false, false, false,
         false},
        {"severalItems", untaggedProject, "c", true, true, true, false, true, true, false, true},
        // Separating does not need editing to be open.
        {"severalItemsReadOnly", untaggedProject, "c", false, false, true, false, false, false,
         false, true},
        {"runs", untaggedProject, "a", true, true, false, false, true, true, true, true},
        {"emptyContainer", untaggedProject, "row", true, true, false, false, true, true, false,
         true},
    };
    for (const Case& row : cases) {
        start(row.project(), row.selected);
        // Editing is switched after start(), so the model must ask the host each time and not keep
        // the value it saw at start-up.
        host.editing = row.editing;
        EXPECT_EQ(model.canCombine(), row.combine) << row.name;
        EXPECT_EQ(model.canSeparate(), row.separate) << row.name;
        EXPECT_EQ(model.canRemove(), row.remove) << row.name;
        EXPECT_EQ(model.canBuildGroup(), row.group) << row.name;
        EXPECT_EQ(model.canSuggest(), row.group) << row.name;
        EXPECT_EQ(model.canEditTableGrid(), row.grid) << row.name;
        EXPECT_EQ(model.canSplitRuns(), row.splitRuns) << row.name;
        EXPECT_EQ(model.showsUntaggedTools(), row.untaggedTools) << row.name;
        EXPECT_EQ(model.canPropose(), row.editing) << row.name;
        EXPECT_EQ(model.canReviewImages(), row.editing) << row.name;
        EXPECT_EQ(model.canSelectRegion(), row.editing) << row.name;
    }
}

TEST_F(WorkspaceTest, theTableGridOpensOnTheSelectionsTableOrTheFirstOne) {
    LocalProject project = taggedProject();
    PDFInspection inspection = *project.inspection;
    inspection.nodes.push_back(pagedNode("t2", "Table", "doc", 3));
    inspection.nodes.push_back(pagedNode("tr2", "TR", "t2", 3));
    project.inspection = inspection;
    // tr2 finds the table above it even though another table comes first. p1 has no table above it
    // and falls back to t, the first in the document.
    const std::pair<std::string, std::string> cases[] = {{"tr2", "t2"}, {"td", "t"}, {"p1", "t"}};
    for (const auto& [selected, table] : cases) {
        start(project, selected);
        EXPECT_EQ(model.tableFound(), table) << selected;
        EXPECT_TRUE(model.hasContent(StructureWorkspaceModel::HostedSheet::tableWorkspace));
    }
    LocalProject noTable = untaggedProject();
    Plan& plan = *noTable.edits.structure;
    std::erase_if(plan, [](const StructureItem& e) { return e.id == "tbl" || e.id == "row"; });
    // The cells would become orphans once their row is erased, so they move up to doc. An element
    // without a parent compares unequal to "row" and is left alone.
    for (StructureItem& e : plan)
        if (e.parent == "row")
            e.parent = "doc";
    start(noTable, "a");
    EXPECT_EQ(model.tableFound(), std::nullopt);
    EXPECT_FALSE(model.hasContent(StructureWorkspaceModel::HostedSheet::tableWorkspace));
    EXPECT_FALSE(model.canEditTableGrid());
}

TEST_F(WorkspaceTest, theProposalSheetKnowsWhetherItReplacesADraftPlan) {
    // The tagged project's plan was built from the file's own tags, so a proposal would replace no
    // draft. The untagged project brings a plan in its edits, and that is what would be lost.
    start(taggedProject(), "p1");
    EXPECT_FALSE(model.replacesDraft());
    start(untaggedProject(), "a");
    EXPECT_TRUE(model.replacesDraft());
    EXPECT_TRUE(model.hasContent(StructureWorkspaceModel::HostedSheet::grouping));
}

TEST_F(WorkspaceTest, theSelectedNoteIsShown) {
    start(untaggedProject(), "a");
    TaggingNote note;
    note.confidence = "medium";
    note.reason = "Large bold text at the top of the page.";
    // The model's own plan is handed back, so the notes are the only news. They are keyed by
    // element id, and b has no entry and therefore no note.
    model.proposalResult(model.plan(), {{"a", note}});
    select("a");
    ASSERT_TRUE(model.selectedNote());
    EXPECT_EQ(model.selectedNote()->reason, note.reason);
    select("b");
    EXPECT_FALSE(model.selectedNote());
}

} // namespace
} // namespace pelorin::test
