// The inspector's typed values over a plain host: what one apply writes, how typed values are
// carried over changes underneath them, and how they are kept for recovery.

#include "Pelorin/model/panels/InspectorDraft.h"
#include "tests/inspector/FakeInspectorHost.h"
#include "tests/inspector/InspectorDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin::test {
namespace {

constexpr const char* autoSavedNotice = "Your edits were saved to the draft.";
constexpr const char* structurePlanNotice =
    "Document metadata saved. Element properties are edited in Structure workspace.";

NodeEdit nodeEdit(std::string id, const std::function<void(NodeEdit&)>& fill = {}) {
    NodeEdit made;
    made.id = std::move(id);
    if (fill)
        fill(made);
    return made;
}

class InspectorDraftTest : public ::testing::Test {
protected:
    FakeInspectorHost host;
    InspectorDraft draft;

    InspectorDraftTest() { host.open = inspectorProject(); }

    // Selects an element (or none) and binds the draft to it, as the panel does.
    void select(std::optional<std::string> id) {
        host.selection = std::move(id);
        draft.refresh(host, true);
    }
    // Makes `edits` the project's draft, as an undo or a workspace does.
    void changeEdits(PDFEdits edits) {
        host.open->change(std::move(edits), host.time);
        draft.refresh(host, true);
    }
    const PDFEdits& edits() const { return host.open->edits; }
    // Gives the draft an empty structure plan or takes it away, as an agent or a workspace does.
    void setPlanned(bool planned) {
        PDFEdits changed = edits();
        if (planned)
            changed.structure = std::vector<StructureItem>{};
        else
            changed.structure.reset();
        changeEdits(std::move(changed));
    }
    // A document opened afresh, with an alternative text typed for the figure and not applied.
    void typeForTheFigureAfresh() {
        host = FakeInspectorHost();
        host.open = inspectorProject();
        select("2 0");
        draft.setAlt("Sales by region");
    }
    // The project keeps the alternative text typed for the figure as its recovery record.
    void expectFigureAltKept() const {
        ASSERT_TRUE(host.open->typedRecovery) << "kept for recovery while the plan exists";
        EXPECT_EQ(host.open->typedRecovery->nodeID, "2 0");
        EXPECT_EQ(host.open->typedRecovery->alt, "Sales by region");
        EXPECT_TRUE(edits().nodes.empty());
    }
};

// The one element edit of the figure's alternative text typed in these tests.
std::vector<NodeEdit> figureAltDrafted() {
    return {nodeEdit("2 0", [](NodeEdit& e) { e.alt = "Sales by region"; })};
}

TEST_F(InspectorDraftTest, CommitWritesTheDifferenceFromTheInspection) {
    struct Case {
        const char* name;
        std::optional<std::string> selected;
        std::function<void(LocalProject&)> before; // the draft the project starts with
        std::function<void(InspectorDraft&)> type;
        std::vector<NodeEdit> nodes;
        std::optional<std::string> title;
        std::optional<std::string> notice;
    };
    const Case cases[] = {
        {"an alternative text alone",
         "2 0",
         {},
         [](auto& d) { d.setAlt("Sales by region"); },
         {nodeEdit("2 0", [](auto& e) { e.alt = "Sales by region"; })},
         {},
         {}},
        {"an alternative text typed back to the inspected one removes the edit",
         "2 0",
         [](auto& p) {
             p.change(PDFEdits::make({}, {}, {nodeEdit("2 0", [](auto& e) { e.alt = "Old"; })}));
         },
         [](auto& d) { d.setAlt(""); },
         {},
         {},
         {}},
        {"a header cell retyped as a data cell loses its scope",
         "7 0",
         {},
         [](auto& d) { d.setRole("TD"); },
         {nodeEdit("7 0",
                   [](auto& e) {
                       e.role = "TD";
                       e.scope = "";
                   })},
         {},
         {}},
        {"changed headers are written sorted",
         "7 0",
         {},
         [](auto& d) {
             d.setHeaders({"9 0", "8 0"});
         },
         {nodeEdit("7 0",
                   [](auto& e) {
                       e.headers = std::vector<std::string>{"8 0", "9 0"};
                   })},
         {},
         {}},
        {"the same headers in another order are no change",
         "8 0",
         {},
         [](auto& d) { d.setTitle("Sales"); },
         {},
         "Sales",
         {}},
        {"MathML of a paragraph is never written",
         "3 0",
         {},
         [](auto& d) { d.setMathml("<math/>"); },
         {},
         {},
         {}},
        {"MathML of a formula",
         "4 0",
         {},
         [](auto& d) { d.setMathml("<math/>"); },
         {nodeEdit("4 0", [](auto& e) { e.mathml = "<math/>"; })},
         {},
         {}},
        {"a role the element may not change is not written",
         "9 0",
         {},
         [](auto& d) { d.setRole("TD"); },
         {},
         {},
         {}},
        {"a title equal to the PDF's removes the title edit",
         std::nullopt,
         [](auto& p) { p.change(PDFEdits::make("Old title", {}, {})); },
         [](auto& d) { d.setTitle("Annual report"); },
         {},
         {},
         {}},
        {"without a selection only title and language",
         std::nullopt,
         {},
         [](auto& d) {
             d.setTitle("Sales");
             d.setLanguage("en-GB");
             d.setAlt("ignored");
         },
         {},
         "Sales",
         {}},
        {"a structure plan limits it to title and language",
         "2 0",
         [](auto& p) {
             PDFEdits planned;
             planned.structure = std::vector<StructureItem>{};
             p.change(planned);
         },
         [](auto& d) {
             d.setTitle("Sales");
             d.setAlt("Sales by region");
         },
         {},
         "Sales",
         structurePlanNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = FakeInspectorHost();
        host.open = inspectorProject();
        draft.refresh(host, true); // a new project: the draft starts afresh
        if (c.before)
            c.before(*host.open);
        select(c.selected);
        c.type(draft);
        draft.commit(host, host.selection);
        EXPECT_EQ(edits().nodes, c.nodes);
        EXPECT_EQ(edits().title, c.title);
        EXPECT_EQ(host.shownNotice, c.notice);
        EXPECT_EQ(host.quietSaves, 1);
    }
}

TEST_F(InspectorDraftTest, CommitWhileEditingIsClosedWritesNothingButDropsItsOwnRecord) {
    select("2 0");
    draft.setAlt("Sales by region");
    draft.autosave(host);
    ASSERT_TRUE(host.open->typedRecovery);
    host.editing = false;
    const std::uint64_t revision = host.open->revision;
    draft.commit(host, "2 0");
    EXPECT_EQ(host.open->revision, revision);
    EXPECT_EQ(host.updates, 0);
    EXPECT_EQ(host.drops, 1);
    EXPECT_FALSE(draft.lastAutosaved());
    EXPECT_EQ(host.quietSaves, 1);
    EXPECT_TRUE(draft.pending()) << "the typed value stays";
}

TEST_F(InspectorDraftTest, FieldsComeFromTheFirstElementEditElseTheInspection) {
    PDFEdits edits = PDFEdits::make("Edited title", {}, {});
    edits.nodes = {nodeEdit("8 0",
                            [](auto& e) {
                                e.role = "TH";
                                e.rowSpan = 2;
                            }),
                   nodeEdit("8 0", [](auto& e) { e.alt = "later edits are ignored"; })};
    host.open->change(edits, host.time);
    const InspectorDraft::Fields cell =
        InspectorDraft::fields(*host.open, host.open->inspection->nodes[7]);
    EXPECT_EQ(cell.title, "Edited title");
    EXPECT_EQ(cell.role, "TH");
    EXPECT_EQ(cell.rowSpan, 2);
    EXPECT_EQ(cell.colSpan, 1);
    EXPECT_EQ(cell.alt, "");
    EXPECT_EQ(cell.headers, (std::set<std::string>{"7 0", "9 0"}));
    const InspectorDraft::Fields none = InspectorDraft::fields(*host.open, std::nullopt);
    EXPECT_EQ(none.role, "P");
    EXPECT_EQ(none.rowSpan, 1);
}

TEST_F(InspectorDraftTest, MergeKeepsEachTypedFieldAndTakesEachUntouchedOne) {
    using Fields = InspectorDraft::Fields;
    const Fields base;
    Fields latest;
    latest.title = "t2";
    latest.language = "l2";
    latest.role = "H1";
    latest.alt = "a2";
    latest.nodeLanguage = "n2";
    latest.actualText = "x2";
    latest.scope = "Row";
    latest.mathml = "m2";
    latest.rowSpan = 2;
    latest.colSpan = 3;
    latest.headers = {"h2"};
    const struct {
        const char* name;
        std::function<void(Fields&)> type;
    } fields[] = {
        {"title", [](Fields& f) { f.title = "typed"; }},
        {"language", [](Fields& f) { f.language = "typed"; }},
        {"role", [](Fields& f) { f.role = "H6"; }},
        {"alt", [](Fields& f) { f.alt = "typed"; }},
        {"nodeLanguage", [](Fields& f) { f.nodeLanguage = "typed"; }},
        {"actualText", [](Fields& f) { f.actualText = "typed"; }},
        {"scope", [](Fields& f) { f.scope = "Both"; }},
        {"mathml", [](Fields& f) { f.mathml = "typed"; }},
        {"rowSpan", [](Fields& f) { f.rowSpan = 9; }},
        {"colSpan", [](Fields& f) { f.colSpan = 9; }},
        {"headers", [](Fields& f) { f.headers = {"typed"}; }},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        Fields current = base;
        field.type(current);
        Fields expected = latest;
        field.type(expected);
        EXPECT_EQ(InspectorDraft::merged(current, base, latest), expected);
    }
}

TEST_F(InspectorDraftTest, RefreshWithoutAProjectChangesNothingEvenWhenForced) {
    host.open.reset();
    draft.setTitle("typed");
    draft.refresh(host, true);
    EXPECT_EQ(draft.title(), "typed");
    EXPECT_FALSE(draft.projectID());
}

TEST_F(InspectorDraftTest, AnUnforcedRefreshOfTheSameBindingKeepsTypedValues) {
    select("2 0");
    draft.setAlt("typed");
    draft.refresh(host, false);
    EXPECT_EQ(draft.alt(), "typed");
    EXPECT_TRUE(draft.pending());
}

TEST_F(InspectorDraftTest, AChangeUnderneathUpdatesUntouchedFieldsAndKeepsTypedOnes) {
    select("3 0");
    draft.setActualText("typed");
    changeEdits(PDFEdits::make({}, {}, {nodeEdit("3 0", [](auto& e) {
                                   e.language = "fr";
                                   e.actualText = "theirs";
                               })}));
    EXPECT_EQ(draft.nodeLanguage(), "fr");
    EXPECT_EQ(draft.actualText(), "typed");
    EXPECT_EQ(draft.original().actualText, "theirs");
}

TEST_F(InspectorDraftTest, LeavingAnElementAppliesItsTypedValuesAndShowsTheNext) {
    select("2 0");
    draft.setAlt("Sales by region");
    select("3 0");
    EXPECT_EQ(edits().nodes,
              (std::vector{nodeEdit("2 0", [](auto& e) { e.alt = "Sales by region"; })}));
    EXPECT_EQ(host.shownNotice, autoSavedNotice);
    EXPECT_EQ(draft.nodeID(), "3 0");
    EXPECT_EQ(draft.nodeLanguage(), "en");
    EXPECT_FALSE(draft.pending());
}

TEST_F(InspectorDraftTest, ATitleTypedWithoutSelectionIsAppliedWhenAnElementIsSelected) {
    select(std::nullopt);
    draft.setTitle("Sales");
    select("3 0");
    EXPECT_EQ(edits().title, "Sales");
    EXPECT_TRUE(edits().nodes.empty());
    EXPECT_EQ(draft.nodeLanguage(), "en");
    EXPECT_EQ(draft.title(), "Sales");
}

TEST_F(InspectorDraftTest, LeavingAnElementUnderAStructurePlanKeepsThePlansNotice) {
    PDFEdits planned;
    planned.structure = std::vector<StructureItem>{};
    changeEdits(planned);
    select("2 0");
    draft.setTitle("Sales");
    select("3 0");
    EXPECT_EQ(edits().title, "Sales");
    EXPECT_EQ(host.shownNotice, structurePlanNotice);
}

TEST_F(InspectorDraftTest, AnotherProjectReplacesTypedValuesWithoutApplyingThem) {
    select("2 0");
    draft.setAlt("typed");
    draft.autosave(host);
    ASSERT_TRUE(draft.lastAutosaved());
    host.open = inspectorProject();
    host.selection.reset();
    draft.refresh(host, true);
    EXPECT_EQ(draft.alt(), "");
    EXPECT_FALSE(draft.pending());
    EXPECT_FALSE(draft.lastAutosaved());
    EXPECT_EQ(draft.projectID(), host.open->id);
    EXPECT_EQ(host.updates, 0);
}

// While the commit cannot run (busy, agent control) leaving an element keeps its typed values as
// the project's recovery record, which cycles leave alone while editing stays closed; the
// document's title stays typed.
TEST_F(InspectorDraftTest, LeavingAnElementWhileEditingIsClosedKeepsItsValuesForRecovery) {
    select("2 0");
    draft.setAlt("Sales by region");
    draft.setTitle("Sales");
    host.editing = false;
    select("3 0");
    ASSERT_TRUE(host.open->typedRecovery);
    EXPECT_EQ(host.open->typedRecovery->nodeID, "2 0");
    EXPECT_EQ(host.open->typedRecovery->alt, "Sales by region");
    EXPECT_EQ(host.open->typedRecovery->title, "Sales");
    EXPECT_EQ(host.open->typedRecovery->savedAt, host.time.now());
    EXPECT_TRUE(edits().nodes.empty());
    EXPECT_FALSE(host.shownNotice);
    EXPECT_FALSE(draft.lastAutosaved());
    EXPECT_EQ(draft.nodeID(), "3 0");
    EXPECT_EQ(draft.title(), "Sales");

    draft.autosave(host);
    EXPECT_EQ(host.records, 1) << "the title typed on does not replace the kept record";
    EXPECT_EQ(host.open->typedRecovery->nodeID, "2 0");
    EXPECT_EQ(host.discards, 0);
}

// Values kept for an element left while editing was closed are applied, as leaving would have
// applied them, once editing is open again, whichever comes first: an autosave cycle, another
// selection, or an apply. Typing on another element in between loses none of them.
TEST_F(InspectorDraftTest, ValuesKeptForALeftElementAreAppliedOnceEditingIsOpenAgain) {
    const NodeEdit figure = nodeEdit("2 0", [](NodeEdit& e) { e.alt = "Sales by region"; });
    const NodeEdit formula = nodeEdit("4 0", [](NodeEdit& e) { e.actualText = "x squared"; });
    const struct {
        const char* name;
        std::function<void()> reopened;
        std::vector<NodeEdit> drafted;
    } cases[] = {
        {"typing on another element, an autosave cycle, then Apply",
         [this] {
             draft.setActualText("x squared");
             draft.autosave(host);
             ASSERT_TRUE(host.open->typedRecovery);
             EXPECT_EQ(host.open->typedRecovery->nodeID, "4 0");
             EXPECT_EQ(host.open->typedRecovery->actualText, "x squared");
             draft.commit(host, "4 0");
         },
         {figure, formula}},
        {"typing on another element, then Apply",
         [this] {
             draft.setActualText("x squared");
             draft.commit(host, "4 0");
         },
         {figure, formula}},
        {"an autosave cycle", [this] { draft.autosave(host); }, {figure}},
        {"another selection", [this] { select("3 0"); }, {figure}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = FakeInspectorHost();
        host.open = inspectorProject();
        draft.refresh(host, true);
        select("2 0");
        draft.setAlt("Sales by region");
        host.editing = false;
        select("4 0");
        ASSERT_TRUE(host.open->typedRecovery);
        host.editing = true;
        c.reopened();
        EXPECT_EQ(edits().nodes, c.drafted);
        EXPECT_FALSE(host.open->typedRecovery) << "nothing stale is offered at the next open";
    }
}

// A structure plan that arrived while editing was closed owns every element property: the
// values kept for a left element stay kept, with their record, and go into the draft once the
// plan has gone.
TEST_F(InspectorDraftTest, ValuesKeptForALeftElementWaitWhileAStructurePlanOwnsTheElements) {
    select("2 0");
    draft.setAlt("Sales by region");
    host.editing = false;
    select("3 0");
    setPlanned(true);
    host.editing = true;
    draft.autosave(host);
    select("4 0");
    draft.commit(host, "4 0");
    ASSERT_NO_FATAL_FAILURE(expectFigureAltKept());

    setPlanned(false);
    draft.autosave(host);
    EXPECT_EQ(edits().nodes, figureAltDrafted());
    EXPECT_FALSE(host.open->typedRecovery);
}

// A plan that arrives while editing is closed finds a value typed on the element still selected:
// once editing is open again, neither Apply nor selecting another element can put it into the
// draft, so it waits with its recovery record, autosaved before or not, and goes into the draft
// once the plan has gone.
TEST_F(InspectorDraftTest, AValueTypedOnTheSelectedElementWaitsWhileAPlanOwnsTheElements) {
    const struct {
        const char* name;
        bool autosaved;
        std::function<void()> reopened;
    } cases[] = {
        {"selecting another element", false, [this] { select("3 0"); }},
        {"an autosave, then selecting another element", true, [this] { select("3 0"); }},
        {"Apply", false, [this] { draft.commit(host, "2 0"); }},
        {"an autosave, then Apply", true, [this] { draft.commit(host, "2 0"); }},
        {"Apply, then selecting another element", false,
         [this] {
             draft.commit(host, "2 0");
             select("3 0");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typeForTheFigureAfresh();
        host.editing = false;
        setPlanned(true);
        if (c.autosaved)
            draft.autosave(host);
        host.editing = true;
        c.reopened();
        draft.autosave(host);
        ASSERT_NO_FATAL_FAILURE(expectFigureAltKept());

        setPlanned(false);
        draft.savePending(host);
        EXPECT_EQ(edits().nodes, figureAltDrafted());
        EXPECT_FALSE(host.open->typedRecovery) << "nothing stale is offered at the next open";
    }
}

// An interrupted run's record restored while a plan exists: Apply cannot write its element's
// values, so the record stays, and leaving the element keeps them as values of a left element.
TEST_F(InspectorDraftTest, ARestoredRecordSurvivesApplyAndANewSelectionUnderAPlan) {
    setPlanned(true);
    select("3 0");
    TypedEditRecovery kept = InspectorDraft::recovery(
        InspectorDraft::fields(*host.open, host.open->inspection->nodes[1]), "2 0", Date(1));
    kept.alt = "Sales by region";
    host.open->typedRecovery = kept;
    draft.restore(kept, host);
    draft.commit(host, "2 0");
    ASSERT_NO_FATAL_FAILURE(expectFigureAltKept());
    EXPECT_EQ(draft.alt(), "Sales by region") << "still typed";

    select("4 0");
    draft.autosave(host);
    ASSERT_NO_FATAL_FAILURE(expectFigureAltKept());

    setPlanned(false);
    EXPECT_EQ(edits().nodes, figureAltDrafted());
    EXPECT_FALSE(host.open->typedRecovery);
}

// Kept values are merged over what changed underneath them while editing was closed: a property
// the person did not type takes the newer value.
TEST_F(InspectorDraftTest, ValuesKeptForALeftElementMergeOverAChangeWhileClosed) {
    select("2 0");
    draft.setAlt("Sales by region");
    host.editing = false;
    select("3 0");
    PDFEdits changed = edits();
    changed.nodes.push_back(nodeEdit("2 0", [](NodeEdit& e) { e.language = "de"; }));
    changeEdits(std::move(changed));
    host.editing = true;
    draft.autosave(host);
    EXPECT_EQ(edits().nodes, (std::vector{nodeEdit("2 0", [](NodeEdit& e) {
                  e.alt = "Sales by region";
                  e.language = "de";
              })}));
    EXPECT_EQ(host.shownNotice, autoSavedNotice);
}

TEST_F(InspectorDraftTest, LeavingWhileClosedKeepsNoRecordOverAnOfferOrAnotherRunsRecord) {
    const struct {
        const char* name;
        std::function<void(FakeInspectorHost&)> arrange;
    } cases[] = {
        {"a record is on offer", [](auto& h) { h.offer = TypedEditRecovery{}; }},
        {"another run's record", [](auto& h) { h.open->typedRecovery = TypedEditRecovery{}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typeForTheFigureAfresh();
        c.arrange(host);
        host.editing = false;
        select("3 0");
        EXPECT_EQ(host.records, 0);
    }
}

TEST_F(InspectorDraftTest, AutosaveKeepsChangedValuesOnceAndDiscardsWhenNothingIsPending) {
    select("2 0");
    draft.autosave(host);
    EXPECT_EQ(host.records, 0) << "nothing pending, nothing kept";

    draft.setAlt("typed");
    draft.autosave(host);
    EXPECT_EQ(host.records, 1);
    EXPECT_EQ(host.open->typedRecovery->nodeID, "2 0");
    EXPECT_EQ(host.open->typedRecovery->mathml, "") << "MathML is always present";
    draft.autosave(host);
    EXPECT_EQ(host.records, 1) << "the same values are already kept";

    draft.setAlt("typed more");
    draft.autosave(host);
    EXPECT_EQ(host.records, 2);

    draft.setAlt("");
    draft.autosave(host);
    EXPECT_EQ(host.discards, 1);
    EXPECT_FALSE(host.open->typedRecovery);
    EXPECT_FALSE(draft.lastAutosaved());
}

TEST_F(InspectorDraftTest, AfterAnApplyAutosaveFindsNothingToDo) {
    select("2 0");
    draft.setAlt("typed");
    draft.autosave(host);
    draft.commit(host, "2 0");
    draft.refresh(host, true);
    EXPECT_EQ(host.drops, 1);
    draft.autosave(host);
    EXPECT_EQ(host.records, 1);
    EXPECT_EQ(host.discards, 0);
}

TEST_F(InspectorDraftTest, AnotherRunsRecordIsNeitherOverwrittenNorDiscarded) {
    TypedEditRecovery kept;
    kept.title = "kept";
    const struct {
        const char* name;
        std::function<void(FakeInspectorHost&)> arrange;
    } cases[] = {
        {"while it is offered",
         [&](auto& h) {
             h.open->typedRecovery = kept;
             h.offer = kept;
         }},
        {"before this draft kept one", [&](auto& h) { h.open->typedRecovery = kept; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = FakeInspectorHost();
        host.open = inspectorProject();
        draft.refresh(host, true);
        c.arrange(host);
        draft.setTitle("typed");
        draft.autosave(host);
        draft.setTitle("Annual report");
        draft.autosave(host);
        EXPECT_EQ(host.open->typedRecovery, kept);
    }
}

TEST_F(InspectorDraftTest, SavePendingAppliesOnlyPendingValuesOfTheBoundProject) {
    select("2 0");
    draft.savePending(host);
    EXPECT_EQ(host.quietSaves, 0) << "nothing pending";

    draft.setAlt("typed");
    host.editing = false;
    draft.savePending(host);
    EXPECT_EQ(host.quietSaves, 0) << "editing closed";

    host.editing = true;
    draft.savePending(host);
    EXPECT_EQ(edits().nodes, (std::vector{nodeEdit("2 0", [](auto& e) { e.alt = "typed"; })}));
    EXPECT_FALSE(host.shownNotice);

    draft.setAlt("other");
    host.open = inspectorProject();
    draft.savePending(host);
    EXPECT_TRUE(edits().nodes.empty()) << "another project is open";
}

TEST_F(InspectorDraftTest, RecoveryChangesListWhatAKeptRecordWouldChange) {
    TypedEditRecovery record = InspectorDraft::recovery(
        InspectorDraft::fields(*host.open, host.open->inspection->nodes[2]), "3 0", Date(1));
    record.actualText = "Sales grew.";
    record.nodeLanguage = "";
    const auto changes = draft.recoveryChanges(record, host);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                           {"Element language", "Cleared"}, {"Replacement text", "Sales grew."}}));
    host.open.reset();
    EXPECT_TRUE(draft.recoveryChanges(record, host).empty());
}

TEST_F(InspectorDraftTest, RestorePutsTheRecordBackAsPendingValuesOfItsElement) {
    select("2 0");
    TypedEditRecovery record;
    record.nodeID = "3 0";
    record.title = "Kept title";
    record.role = "H2";
    record.nodeLanguage = "de";
    record.headers = {"b", "a"};
    draft.restore(record, host);
    EXPECT_EQ(host.selection, "3 0");
    EXPECT_EQ(draft.title(), "Kept title");
    EXPECT_EQ(draft.role(), "H2");
    EXPECT_EQ(draft.nodeLanguage(), "de");
    EXPECT_EQ(draft.headers(), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(draft.pending());
    EXPECT_EQ(draft.lastAutosaved(), draft.current());
    EXPECT_EQ(host.updates, 0) << "nothing reaches the project before an apply";
}

TEST_F(InspectorDraftTest, RestoringForAVanishedElementRestoresOnlyTitleAndLanguage) {
    select("3 0");
    TypedEditRecovery record;
    record.nodeID = "99 0";
    record.title = "Kept title";
    record.language = "de";
    record.role = "H2";
    draft.restore(record, host);
    EXPECT_EQ(host.selection, "3 0");
    EXPECT_EQ(draft.title(), "Kept title");
    EXPECT_EQ(draft.language(), "de");
    EXPECT_EQ(draft.role(), "P");
}

} // namespace
} // namespace pelorin::test
