// The document model's state: its initial values, gates, displayed document, header cells and
// error reporting.

#include "Pelorin/model/document/DocumentStrings.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

using DocumentState = ModelFixture;

// Nothing has been opened when these checks run, so they read the values the model has straight
// after the fixture built it. A new member with a different starting value belongs in one of the
// groups below.
TEST_F(DocumentState, StartsEmptyAndIdle) {
    EXPECT_FALSE(model.project());
    EXPECT_TRUE(model.saved());
    EXPECT_TRUE(model.showInspector());
    EXPECT_EQ(model.toolsTab(), "Text");
    EXPECT_EQ(model.sidebarSection(), "Structure");
    EXPECT_EQ(model.advisoryCheck, "advisory-bookmarks");
    EXPECT_EQ(model.stage(), "");
    // The terms are joined with ||, so a failure says that one of them is on but not which one.
    // Split the expression to find it.
    EXPECT_FALSE(model.busy() || model.agentControlEnabled() || model.showCandidate() ||
                 model.showReadingOrder() || model.fixQueueActive() || model.proposeBookmarks);
    const bool flags[] = {
        model.showReview(),     model.showPageTools(),   model.showTools(),
        model.showStructure(),  model.showSemantics(),   model.showProjects(),
        model.showHistory(),    model.showNavigation(),  model.showBackup(),
        model.showBatch(),      model.showStatement(),   model.showInventory(),
        model.showColors(),     model.showComparison(),  model.showStructurePreview(),
        model.showAdvisories(), model.showDiagnostics(), model.showWalkthroughIntro(),
        model.showOCR()};
    for (const bool flag : flags)
        EXPECT_FALSE(flag);
    // These are tests for presence, not content: error() is an optional, for example, so an empty
    // but present message would fail here too.
    EXPECT_FALSE(model.selectedNode() || model.error() || model.notice() || model.pdfaWarning() ||
                 model.selectedPage() || model.fixIssueID() || model.advisoryReport() ||
                 model.advisoryStatus() || model.recoveryOffer() || model.interruptedProject() ||
                 model.walkthroughStep() || model.pendingOpen || model.toolsLink ||
                 model.pendingArtifact || model.fixIssuePosition || model.pendingSelectionPage);
    EXPECT_FALSE(model.canEdit() || model.canValidate() || model.canExport());
    EXPECT_FALSE(model.displayData());
    EXPECT_EQ(model.displayIdentity(), "");
    EXPECT_TRUE(model.diagnosticsDocumentStrings().empty());
}

// The setter compares with the current value before it signals. The three calls go false to true,
// true to true and true to false, so two of them signal and the middle one stays silent.
TEST_F(DocumentState, SignalsOnlyRealChanges) {
    int changes = 0;
    QObject::connect(&model, &DocumentModel::showReviewChanged, [&] { ++changes; });
    model.setShowReview(true);
    model.setShowReview(true);
    model.setShowReview(false);
    EXPECT_EQ(changes, 2);
}

// The rows below fill this struct by position, so a field added in the middle shifts the values
// after it. The fields from busy to showCandidate build the state; the rest are the expected
// answers.
struct GateCase {
    const char* name;
    bool busy = false;
    bool agent = false;
    bool project = true;
    bool barrier = false;
    bool candidate = false;
    bool evidence = false;
    // Asking for the checked output is independent of having one, which is why rows can set this
    // while candidate or evidence is false.
    bool showCandidate = false;
    bool canEdit, canValidate, canExport;
    const char* shown;    // "original", "candidate" or "" (nothing)
    const char* identity; // "original", "output" or ""
};

// With showCandidate on, the displayed bytes follow the candidate while the identity follows the
// evidence. So evidenceWithoutCandidate falls back to the original's bytes yet answers the
// output's hash, and candidateShownWithoutEvidence shows the candidate with an empty identity.
// That last row may still export, so export does not depend on evidence. A repair barrier closes
// editing but leaves validation open.
const GateCase gateCases[] = {
    {"idle", false, false, true, false, false, false, false, true, true, false, "original",
     "original"},
    {"noProject", false, false, false, false, false, false, false, false, false, false, "", ""},
    {"busy", true, false, true, false, true, true, false, false, false, false, "original",
     "original"},
    {"agent", false, true, true, false, true, true, false, false, false, false, "original",
     "original"},
    {"barrier", false, false, true, true, false, false, false, false, true, false, "original",
     "original"},
    {"checked", false, false, true, false, true, true, true, true, true, true, "candidate",
     "output"},
    {"evidenceWithoutCandidate", false, false, true, false, false, true, true, true, true, false,
     "original", "output"},
    {"candidateShownWithoutEvidence", false, false, true, false, true, false, true, true, true,
     true, "candidate", ""},
    {"nothingCheckedShown", false, false, true, false, false, false, true, true, true, false,
     "original", ""},
};

// ModelFixture is an ordinary fixture, so the parameter interface is mixed in beside it to provide
// GetParam().
class Gates : public ModelFixture, public ::testing::WithParamInterface<GateCase> {};

// The state is built in a fixed order: the barrier goes into the project before it is opened, the
// checked output is added to the open project, and the view, agent and busy states come last, just
// before the gates are read.
TEST_P(Gates, FollowTheState) {
    const GateCase& row = GetParam();
    LocalProject project = currentProject();
    if (row.barrier) {
        PDFInspection inspection = *project.inspection;
        inspection.repairBarriers = {"The document is encrypted."};
        project.inspection = inspection;
    }
    if (row.project) {
        openStored(project);
        LocalProject changed = *model.project();
        // The helper supplies both candidate and evidence, and the next lines take away whichever
        // the row does not want. That is how a row can hold one without the other.
        validate(changed);
        if (!row.candidate)
            changed.candidate.reset();
        if (!row.evidence)
            changed.evidence.reset();
        model.update(changed);
        settle();
    }
    model.setShowCandidate(row.showCandidate);
    model.setAgentControlEnabled(row.agent);
    // The open is started and left waiting, so the gates below are read while it is pending. The
    // path need not exist, because the model turns busy before the file is read.
    if (row.busy)
        model.startOpen(QUrl::fromLocalFile("/nonexistent/pending.pdf"));
    // This is an assertion that ends the test, since the gates would say nothing about the row if
    // the model were not in the intended state. It also catches work left over from the update in
    // rows that should be idle.
    ASSERT_EQ(model.busy(), row.busy);

    EXPECT_EQ(model.canEdit(), row.canEdit);
    EXPECT_EQ(model.canValidate(), row.canValidate);
    EXPECT_EQ(model.canExport(), row.canExport);
    const std::string shown = row.shown;
    if (shown.empty())
        EXPECT_FALSE(model.displayData());
    else
        EXPECT_EQ(*model.displayData(),
                  shown == "candidate" ? *model.project()->candidate : model.project()->original);
    const std::string identity = row.identity;
    // Just the chosen branch is evaluated, so the noProject row does not dereference a project and
    // rows without evidence do not dereference evidence.
    EXPECT_EQ(model.displayIdentity(), identity == "original" ? model.project()->inspection->sha256
                                       : identity == "output"
                                           ? model.project()->evidence->outputSHA256
                                           : "");
    // Lets the open that a busy row left waiting finish before the fixture is taken down.
    settle();
}

// GoogleTest builds the test name from this string, so a row's name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DocumentState, Gates, ::testing::ValuesIn(gateCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The expected ids are compared as a vector, so their order counts too: a data cell turned into a
// header comes after h1 and h2, where it stands in the node list.
struct HeaderCase {
    const char* name;
    const char* selected;
    std::vector<std::pair<std::string, std::string>> draftRoles; // node id, role
    std::vector<std::string> expected;
};

// A table with a header row, a data cell, a nested table and a loop of parents:
//   t(Table) > r(TR) > h1(TH) h2(TH) d1(TD) d2(TD) n(Table) > nh(TH) nd(TD)
//   x(TD) and y(TH) name each other as parent; z(TD) has no table above it.
std::vector<PDFNode> tableNodes() {
    return {node("t", "Table"),      node("r", "TR", "t"),  node("h1", "TH", "r"),
            node("h2", "TH", "r"),   node("d1", "TD", "r"), node("d2", "TD", "r"),
            node("n", "Table", "r"), node("nh", "TH", "n"), node("nd", "TD", "n"),
            node("x", "TD", "y"),    node("y", "TH", "x"),  node("z", "TD", "missing")};
}

// From d1 the nearest table above is t, reached through r, so its headers are h1 and h2. The cell
// nh belongs to the nested table n and is left out, just as nd sees nh alone. For x the climb goes
// to y and back to x, so a search that did not notice the repeat would not end.
const HeaderCase headerCases[] = {
    {"dataCell", "d1", {}, {"h1", "h2"}},
    {"headerCellIsNotItsOwnCandidate", "h1", {}, {"h2"}},
    {"draftTurnsHeaderIntoData", "d1", {{"h2", "TD"}}, {"h1"}},
    {"draftTurnsDataIntoHeader", "d1", {{"d2", "TH"}}, {"h1", "h2", "d2"}},
    {"nestedTableKeepsItsOwnHeaders", "nd", {}, {"nh"}},
    {"noTableAbove", "z", {}, {}},
    {"parentLoopEnds", "x", {}, {}},
    {"unknownSelection", "gone", {}, {}},
};

class HeaderCandidates : public ModelFixture, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderCandidates, AreTheTableHeaderCells) {
    const HeaderCase& row = GetParam();
    LocalProject project = currentProject(tableNodes());
    openStored(project);
    std::vector<NodeEdit> edits;
    for (const auto& [id, role] : row.draftRoles) {
        NodeEdit edit;
        edit.id = id;
        edit.role = role;
        edits.push_back(edit);
    }
    // Rows without draft roles skip the update, so they check the roles of the original with no
    // edit in the project.
    if (!edits.empty()) {
        LocalProject changed = *model.project();
        PDFEdits draft = changed.edits;
        draft.nodes = edits;
        changed.change(draft, clock);
        model.update(changed);
        settle();
    }
    // The selection is set after the draft is in place, so the candidates are worked out from the
    // edited roles.
    model.setSelectedNode(std::string(row.selected));
    std::vector<std::string> ids;
    for (const PDFNode& candidate : model.headerCandidates())
        ids.push_back(candidate.id);
    EXPECT_EQ(ids, row.expected);
}

INSTANTIATE_TEST_SUITE_P(DocumentState, HeaderCandidates, ::testing::ValuesIn(headerCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DocumentState, SelectedIsTheOriginalsNode) {
    openStored(currentProject({node("a", "P"), node("b", "H1")}));
    // Opening a project selects its first node without being asked.
    EXPECT_EQ(model.selectedNode(), "a");
    model.setSelectedNode(std::string("b"));
    EXPECT_EQ(model.selected()->role, "H1");
    // An id that matches no node gives an empty result, not the node selected before.
    model.setSelectedNode(std::string("gone"));
    EXPECT_FALSE(model.selected());
}

// Once means once for each call: the same sentence set twice is logged twice, and clearing the
// error adds nothing.
TEST_F(DocumentState, EveryErrorReachesTheLogOnce) {
    model.setError(std::string("The engine stopped."));
    model.setError(std::string("The engine stopped."));
    model.setError(std::nullopt);
    EXPECT_EQ(diagnostics.snapshot().messages,
              (std::vector<std::string>{"The engine stopped.", "The engine stopped."}));
}

// The message holds the file name without its extension, so the comparison must know that form as
// well as the full name. The text is withheld from the log and the omitted counter rises to 1.
TEST_F(DocumentState, ErrorsNamingTheDocumentAreOnlyCounted) {
    openStored(currentProject({}, "Quarterly figures.pdf"));
    model.setError(std::string("Quarterly figures could not be read."));
    EXPECT_TRUE(diagnostics.snapshot().messages.empty());
    EXPECT_EQ(diagnostics.snapshot().omitted, 1);
}

TEST(DocumentStrings, CoverNamesTitlesAndTheFirstItems) {
    LocalProject project = currentProject({}, "Budget.v2.pdf");
    PDFInspection inspection = *project.inspection;
    // Labels run from 0 to 5000, which puts label 5000 exactly one past the limit of 5000 tags and
    // makes label 4999 the last one kept.
    for (int i = 0; i < 5001; ++i) {
        PDFNode tag = node("n" + std::to_string(i), "P");
        tag.label = "label " + std::to_string(i);
        inspection.nodes.push_back(tag);
    }
    // With 1001 entries, back() is index 1000, the first to be dropped, and index 999 is the last
    // to be kept. The links below are built the same way.
    inspection.forms.resize(1001);
    inspection.forms.back().name = "last field";
    inspection.forms[999].name = "kept field";
    inspection.links.resize(1001);
    inspection.links.back().label = "last link";
    inspection.links[999].label = "kept link";
    project.inspection = inspection;
    project.edits.title = "Draft title";

    const auto strings = DocumentStrings::of(project);
    // The order is file name, name without its last extension, the inspection's title, then the
    // draft title. Only the final suffix is cut, so Budget.v2.pdf becomes Budget.v2.
    EXPECT_EQ(
        std::vector<std::string>(strings.begin(), strings.begin() + 4),
        (std::vector<std::string>{"Budget.v2.pdf", "Budget.v2", "Annual report", "Draft title"}));
    // This comes to 4 + 15000 + 2000 + 1000 = 18004 strings. Fields and links left at their
    // default values are counted as well, so a filter that skipped blank texts would change the
    // total.
    EXPECT_EQ(strings.size(), 4u + 3 * 5000 + 2 * 1000 + 1000);
    const auto has = [&](const std::string& text) {
        return std::find(strings.begin(), strings.end(), text) != strings.end();
    };
    EXPECT_TRUE(has("label 4999") && has("kept field") && has("kept link"));
    EXPECT_FALSE(has("label 5000") || has("last field") || has("last link"));
}

} // namespace
} // namespace pelorin::test
