// The structure workspace over the open document model: what it reads, the plan it writes and
// the ways out it opens.

#include "Pelorin/model/structure/DocumentStructureHost.h"
#include "core/model/EngineVersion.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/structure_workspace/WorkspaceFixture.h"

namespace pelorin::test {
namespace {

class DocumentStructureHostTest : public ModelFixture {
protected:
    // Declared before the host because the host's initializer uses it, and members are built in
    // declaration order. Work given to it runs at once, so a plan is ready when start returns.
    InlineExecutor preparation;
    DocumentStructureHost host{model, preparation};

    // The fixture project must carry an inspection, as it is dereferenced here. The copy is
    // stamped with the current engine version before the project is opened, so the model finds
    // that version in what it loads.
    void openTagged() {
        LocalProject project = taggedProject();
        PDFInspection inspection = *project.inspection;
        inspection.engineVersion = std::string(currentEngineVersion);
        project.inspection = std::move(inspection);
        openStored(project);
    }
};

TEST_F(DocumentStructureHostTest, combineThenSaveDraftWritesTheStructurePlan) {
    openTagged();
    StructureWorkspaceModel workspace(host);
    int closes = 0;
    QObject::connect(&workspace, &StructureWorkspaceModel::closeRequested, [&] { ++closes; });
    workspace.start();
    workspace.setSelected("p1");
    workspace.combine();
    // Read after combine, so the expected step of one revision belongs to saveDraft alone.
    const auto revision = model.project()->revision;
    workspace.saveDraft();

    // ASSERT guards the dereference on the next line. Combining with "p1" selected is recorded as
    // a merge of "p2" into it.
    ASSERT_TRUE(model.project()->edits.structure);
    EXPECT_EQ(find(*model.project()->edits.structure, "p1").merges, Ids{"p2"});
    EXPECT_EQ(model.project()->revision, revision + 1);
    EXPECT_EQ(model.notice(), "Structure draft saved. Validate to check the new PDF; a person "
                              "still needs to review it.");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(workspace.error(), std::nullopt);
}

TEST_F(DocumentStructureHostTest, saveDraftWhileEditingIsClosedStaysOpen) {
    openTagged();
    StructureWorkspaceModel workspace(host);
    int closes = 0;
    int editingChanges = 0;
    QObject::connect(&workspace, &StructureWorkspaceModel::closeRequested, [&] { ++closes; });
    workspace.start();
    // Counted once the plan is prepared, which opens editing itself.
    QObject::connect(&workspace, &StructureWorkspaceModel::editingChanged,
                     [&] { ++editingChanges; });
    workspace.setSelected("p1");
    workspace.combine();
    // Turning agent control on closes editing while the combined plan is still unsaved, and the
    // workspace must hear of it exactly once.
    model.setAgentControlEnabled(true);
    EXPECT_EQ(editingChanges, 1);
    EXPECT_FALSE(workspace.canSave());
    // Called even though canSave is false: the attempt has to end in an error, with the workspace
    // left open and no plan written to the project.
    workspace.saveDraft();
    EXPECT_EQ(workspace.error(), "Editing is currently unavailable.");
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(model.project()->edits.structure);
}

TEST_F(DocumentStructureHostTest, startUpReadsTheSelectionHookAndPendingArtifact) {
    openTagged();
    // Selection, pending artifact and hook are set before start, since start is what reads them.
    model.setSelectedNode("p2");
    model.pendingArtifact = "not in this document";
    int hookRuns = 0;
    model.saveTypedEdits = [&] { ++hookRuns; };
    StructureWorkspaceModel workspace(host);
    workspace.start();
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(workspace.selected(), "p2");
    // The pending artifact is taken even though it matches nothing in the document, so it cannot
    // come up again at a later start. The mismatch shows as an error while the selection still
    // stands.
    EXPECT_EQ(model.pendingArtifact, std::nullopt);
    EXPECT_TRUE(workspace.error());
}

TEST_F(DocumentStructureHostTest, theWayToTheTextToolsOpensTheirTextTab) {
    openTagged();
    // Starting from another tab makes the later switch to "Text" visible.
    model.setToolsTab("Forms");
    StructureWorkspaceModel workspace(host);
    workspace.start();
    workspace.openOCR();
    // The tools do not open within the call itself; they show only after deliver has run the
    // waiting work.
    EXPECT_FALSE(model.showTools());
    deliver();
    EXPECT_EQ(model.toolsTab(), "Text");
    EXPECT_TRUE(model.showTools());
}

} // namespace
} // namespace pelorin::test
