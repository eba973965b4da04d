// The open document's guided fix queue: the gate, stepping and opening the tool of an issue.

#include "core/guidance/FixQueue.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

using ToolKind = FixTool::Kind;

PDFNode figure(std::string id, std::string alt, bool canChangeAlt) {
    PDFNode made = node(std::move(id), "Figure", "1");
    made.alt = std::move(alt);
    made.canChangeAlt = canChangeAlt;
    made.page = 2;
    return made;
}

// A project whose original reports these checks.
LocalProject projectWith(std::vector<Finding> checks, std::vector<PDFNode> nodes = {}) {
    LocalProject project = currentProject(std::move(nodes));
    PDFInspection inspection = *project.inspection;
    inspection.checks = std::move(checks);
    project.inspection = std::move(inspection);
    return project;
}

// The eleven workspace sheets that close the gate, and two that do not.
struct SheetFlag {
    const char* name;
    void (DocumentModel::*set)(bool);
    bool closesGate;
};
const SheetFlag sheetFlags[] = {
    {"review", &DocumentModel::setShowReview, true},
    {"colors", &DocumentModel::setShowColors, true},
    {"tools", &DocumentModel::setShowTools, true},
    {"structure", &DocumentModel::setShowStructure, true},
    {"semantics", &DocumentModel::setShowSemantics, true},
    {"navigation", &DocumentModel::setShowNavigation, true},
    {"history", &DocumentModel::setShowHistory, true},
    {"comparison", &DocumentModel::setShowComparison, true},
    {"structure preview", &DocumentModel::setShowStructurePreview, true},
    {"advisories", &DocumentModel::setShowAdvisories, true},
    {"recognised text review", &DocumentModel::setShowOCR, true},
    {"projects", &DocumentModel::setShowProjects, false},
    {"page tools", &DocumentModel::setShowPageTools, false},
};

class DocumentFixQueue : public ModelFixture {
protected:
    // Whether any sheet flag that `open` can raise is on.
    bool anySheet() const {
        return model.showTools() || model.showStructure() || model.showNavigation() ||
               model.showColors() || model.showSemantics() || model.showReview() ||
               model.showAdvisories();
    }
    void closeSheets() {
        for (const SheetFlag& flag : sheetFlags)
            (model.*flag.set)(false);
    }
};

TEST_F(DocumentFixQueue, TheGateNeedsAFreeModelWithAProjectAndNoWorkspaceSheet) {
    int gate = 0;
    QObject::connect(&model, &DocumentModel::canStepFixQueueChanged, [&] { ++gate; });
    EXPECT_FALSE(model.canStepFixQueue()) << "no project";
    openStored(currentProject());
    EXPECT_TRUE(model.canStepFixQueue());
    EXPECT_EQ(gate, 1);

    for (const SheetFlag& flag : sheetFlags) {
        gate = 0;
        (model.*flag.set)(true);
        EXPECT_EQ(model.toolSheetOpen(), flag.closesGate) << flag.name;
        EXPECT_EQ(model.canStepFixQueue(), !flag.closesGate) << flag.name;
        (model.*flag.set)(false);
        EXPECT_EQ(gate, flag.closesGate ? 2 : 0) << flag.name;
    }
    model.setShowInspector(false);
    EXPECT_TRUE(model.canStepFixQueue()) << "the inspector column is no sheet";

    gate = 0;
    model.setAgentControlEnabled(true);
    EXPECT_FALSE(model.canStepFixQueue());
    model.setAgentControlEnabled(false);
    EXPECT_EQ(gate, 2);

    gate = 0;
    LocalProject checked = *model.project();
    validate(checked);
    engine.prepared = {*checked.candidate, *checked.evidence};
    model.startValidation();
    ASSERT_TRUE(model.busy());
    EXPECT_FALSE(model.canStepFixQueue());
    model.stepFixQueue(1);
    EXPECT_FALSE(model.fixQueueActive()) << "stepping through a closed gate does nothing";
    settle();
    EXPECT_TRUE(model.canStepFixQueue());
    EXPECT_EQ(gate, 2);
}

TEST_F(DocumentFixQueue, StepsThroughTheProjectsIssuesAndOpensToolsWithoutSheets) {
    openStored(projectWith({check("title", "Title", "fail"), check("tags", "Tags", "fail"),
                            check("assistive-technology", "Reader", "cannot-tell")}));
    model.setShowInspector(false);
    ASSERT_EQ(model.fixIssues().size(), 3u);

    model.stepFixQueue(1);
    EXPECT_TRUE(model.fixQueueActive());
    EXPECT_EQ(model.fixIssueID(), "check:tags");
    EXPECT_EQ(model.fixIssuePosition, 1);
    EXPECT_FALSE(model.showStructure()) << "a tool with a sheet waits for \"Open tool\"";

    model.stepFixQueue(1);
    EXPECT_EQ(model.currentFixIssue()->id, "check:title");
    EXPECT_TRUE(model.showInspector()) << "the inspector opens at once";
    model.setShowInspector(false);

    model.stepFixQueue(1);
    EXPECT_EQ(model.fixIssueID(), "check:assistive-technology");
    EXPECT_EQ(model.fixIssuePosition, 3);
    EXPECT_TRUE(model.currentFixIssue()->needsValidation);
    EXPECT_FALSE(model.showReview() || model.showInspector()) << "nothing opens before validation";

    model.stepFixQueue(1);
    EXPECT_EQ(model.fixIssueID(), "check:tags") << "wraps to the first";
    model.stepFixQueue(-1);
    EXPECT_EQ(model.fixIssueID(), "check:assistive-technology") << "and back to the last";
}

TEST_F(DocumentFixQueue, ARepairedIssueLeavesThePositionToContinueFrom) {
    openStored(projectWith({check("tags", "Tags", "fail"), check("title", "Title", "fail"),
                            check("language", "Language", "fail")}));
    model.stepFixQueue(1);
    model.stepFixQueue(1);
    ASSERT_EQ(model.fixIssueID(), "check:title");

    LocalProject repaired = *model.project();
    PDFInspection inspection = *repaired.inspection;
    inspection.checks[1].status = "pass";
    repaired.inspection = std::move(inspection);
    model.update(repaired);
    EXPECT_EQ(model.currentFixIssue(), std::nullopt);
    EXPECT_EQ(model.fixIssueID(), "check:title") << "only stepping changes the current id";

    model.stepFixQueue(1);
    EXPECT_EQ(model.fixIssueID(), "check:language") << "the issue that moved into its place";
    EXPECT_EQ(model.fixIssuePosition, 2);
}

TEST_F(DocumentFixQueue, AnEmptyQueueShowsTheBarWithoutACurrentIssue) {
    EXPECT_TRUE(model.fixIssues().empty()) << "no project, no issues";
    openStored(projectWith({check("tags", "Tags", "pass")}));
    model.fixIssuePosition = 4;
    model.setFixIssueID("check:gone");
    model.stepFixQueue(1);
    EXPECT_TRUE(model.fixQueueActive());
    EXPECT_EQ(model.fixIssueID(), std::nullopt);
    EXPECT_EQ(model.fixIssuePosition, std::nullopt);
}

// `opensSheet` answers what `open` does, for every kind of tool and for the alternative-text
// tool with and without an element to select.
TEST_F(DocumentFixQueue, OpensSheetTellsWhetherOpeningPresentsASheet) {
    LocalProject project =
        projectWith({}, {node("1", "Document"), figure("2", "", false), figure("3", "", true)});
    validate(project);
    openStored(project);
    const FixTool tools[] = {FixTool::tools("Links"),
                             FixTool::alternative({"Figure"}),
                             FixTool::alternative({"Table"}),
                             FixTool::checkedPage(2),
                             FixTool::advisories("advisory-color"),
                             FixTool::of(ToolKind::structure),
                             FixTool::of(ToolKind::navigation),
                             FixTool::of(ToolKind::colors),
                             FixTool::of(ToolKind::semantics),
                             FixTool::of(ToolKind::review),
                             FixTool::of(ToolKind::inspector),
                             FixTool::of(ToolKind::checks)};
    for (const FixTool& tool : tools) {
        SCOPED_TRACE(static_cast<int>(tool.kind));
        closeSheets();
        const bool predicted = model.opensSheet(tool);
        model.open(tool);
        EXPECT_EQ(anySheet(), predicted);
    }
}

TEST_F(DocumentFixQueue, OpeningSetsTheToolsState) {
    LocalProject project =
        projectWith({}, {node("1", "Document"), figure("2", "", false), figure("3", "Hills", true),
                         figure("4", "", true), figure("5", "", true)});
    openStored(project);

    model.open(FixTool::tools("Forms"));
    EXPECT_EQ(model.toolsTab(), "Forms");
    EXPECT_TRUE(model.showTools());

    model.setShowInspector(false);
    model.open(FixTool::alternative({"Figure"}));
    EXPECT_EQ(model.selectedNode(), "4") << "the first Figure without text that may take one";
    EXPECT_TRUE(model.showInspector());
    EXPECT_FALSE(model.showStructure());

    model.open(FixTool::alternative({"Formula"}));
    EXPECT_TRUE(model.showStructure()) << "no Formula lacks text";

    model.open(FixTool::advisories("advisory-hidden"));
    EXPECT_EQ(model.advisoryCheck, "advisory-hidden");
    EXPECT_TRUE(model.showAdvisories());

    model.open(FixTool::checkedPage(3));
    EXPECT_EQ(model.sidebarSection(), "Checks") << "without a checked output";
    EXPECT_FALSE(model.showCandidate());
    model.setSidebarSection("Structure");
    model.open(FixTool::of(ToolKind::checks));
    EXPECT_EQ(model.sidebarSection(), "Checks");
}

TEST_F(DocumentFixQueue, ACheckedPageShowsTheOutputAtThatPage) {
    LocalProject project = projectWith({}, {node("1", "Document"), figure("2", "", true)});
    validate(project);
    openStored(project);
    for (const std::optional<std::string>& selection :
         {std::optional<std::string>("2"), std::optional<std::string>()}) {
        model.setSelectedNode(selection);
        model.setShowCandidate(false);
        model.open(FixTool::checkedPage(3));
        EXPECT_TRUE(model.showCandidate());
        EXPECT_EQ(model.selectedNode(), std::nullopt);
        EXPECT_EQ(model.selectedPage(), 3);
        EXPECT_EQ(model.pendingSelectionPage, std::nullopt)
            << "no queued page is left to move a later selection";
    }
}

TEST_F(DocumentFixQueue, StepsNotWhileTheColourWorkspaceIsOpen) {
    openStored(projectWith({check("tags", "Tags", "fail")}));
    model.setShowColors(true);
    model.stepFixQueue(1);
    EXPECT_FALSE(model.fixQueueActive());
    EXPECT_EQ(model.fixIssueID(), std::nullopt);
}

} // namespace
} // namespace pelorin::test
