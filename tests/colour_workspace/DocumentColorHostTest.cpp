// The colour workspace over the open document model: a whole round of checking, fixing and
// saving on a real page, dismissal in the project, and saving while editing is closed.

#include "Pelorin/model/colour/DocumentColorHost.h"
#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/model/colour/GraphicsPanelState.h"
#include "Pelorin/ui/colour/PageLayerContrast.h"
#include "core/checks/Contrast.h"
#include "core/model/EngineVersion.h"
#include "tests/colour_workspace/WorkspaceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

namespace pelorin::test {
namespace {

// One page: grey body text (#777777) and a pale chart bar (#DDDDDD) on white.
LocalProject greyTextAndPaleBarProject() {
    // Both the drawn colours and the facts below are set by hand and have to agree: 119 and 221
    // over 255 are #777777 and #DDDDDD, and the bar's corners are 72, 500 and 272, 540.
    FixtureDocument document;
    ContentStream content;
    const double grey = 119.0 / 255;
    const double pale = 221.0 / 255;
    content.fillRgb(grey, grey, grey).text(72, 740, 12, "Grey body text on a white page");
    content.fillRgb(pale, pale, pale).fillRectangle(72, 500, 200, 40);
    document.addPage(content);
    PDFColorInstruction bar = instruction("c-bar", "#DDDDDD");
    bar.drawsText = false;
    LocalProject project = projectWith(
        {instruction("c-text", "#777777"), bar},
        std::vector<GraphicFact>{{"g1", 1, "fill", {72, 500, 272, 540}, "#DDDDDD", false, "c-bar"}},
        document.bytes());
    // The inspection is changed as a copy and put back. projectWith claims three pages and this
    // PDF has one, and the engine version is set to the current one for a project that goes
    // through the real model.
    PDFInspection inspection = *project.inspection;
    inspection.pageCount = 1;
    inspection.engineVersion = std::string(currentEngineVersion);
    project.inspection = std::move(inspection);
    return project;
}

// Joins the real document model, its host adapter and the real measurer, so edits and dismissals
// are checked in the project itself and not in a fake.
class DocumentColorHostTest : public ModelFixture {
protected:
    DocumentColorHost host{model};
    std::unique_ptr<ColorWorkspaceModel> workspace;
    int closes = 0;

    void startWorkspace() {
        // The host reads through the model, so the project has to be open there before the
        // workspace is built.
        openStored(greyTextAndPaleBarProject());
        ASSERT_TRUE(model.project());
        workspace =
            std::make_unique<ColorWorkspaceModel>(host, executor, PageLayerContrast::measure);
        QObject::connect(workspace.get(), &ColorWorkspaceModel::closeRequested,
                         [this] { ++closes; });
        // The check is run here as well, so the tests begin with finished results and a clean
        // error state.
        workspace->check();
        settle();
        ASSERT_EQ(workspace->error(), std::nullopt);
    }
};

// The text fix and the graphic fix gather in the workspace's draft first and reach the project in
// one save.
TEST_F(DocumentColorHostTest, CheckAddTheFixesAndSaveIntoTheDraft) {
    startWorkspace();
    workspace->addToDraft(workspace->fixAll());
    const auto decision = GraphicsPanelState::of(*workspace).decision;
    ASSERT_TRUE(decision);
    workspace->addToDraft(decision->fix.fixes);
    // Read after the drafting and just before the save, so the later comparison counts only what
    // saving adds: one revision for both edits together.
    const auto revision = model.project()->revision;
    workspace->save();
    // Saving in the real model may leave work behind, so it is run to its end before the project
    // is examined.
    settle();

    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(model.project()->edits.colors);
    const std::vector<ColorEdit>& saved = *model.project()->edits.colors;
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].id, "c-text");
    EXPECT_GE(*Contrast::ratio(saved[0].color, "#FFFFFF"), 4.5);
    EXPECT_EQ(saved[1].id, "c-bar");
    EXPECT_GE(*Contrast::ratio(saved[1].color, "#FFFFFF"), 3.0);
    EXPECT_EQ(model.project()->revision, revision + 1);
    EXPECT_EQ(model.notice(), "Color changes saved. Validate to render the output, then review "
                              "every affected page for contrast and preserved meaning.");
}

// Dismissing writes straight to the project without a save, unlike colours, which wait in the
// draft.
TEST_F(DocumentColorHostTest, DismissalLivesInTheProjectAndFollowsEditing) {
    startWorkspace();
    // Copied, because the dismissals change the project that the workspace follows while the issue
    // is still needed.
    const std::optional<GraphicIssue> bar = workspace->graphic();
    ASSERT_TRUE(bar);
    workspace->toggleDismissed(*bar);
    EXPECT_EQ(model.project()->dismissedGraphics, std::vector{bar->id()});
    EXPECT_EQ(GraphicsPanelState::of(*workspace).decision->dismissTitle, "Restore to review");
    workspace->toggleDismissed(*bar);
    // Restoring the last dismissed graphic removes the list altogether and does not leave an empty
    // one.
    EXPECT_FALSE(model.project()->dismissedGraphics);

    // Connected only after the two toggles, so their redraws are not counted and the count speaks
    // for the switch to agent control alone.
    int redraws = 0;
    QObject::connect(workspace.get(), &ColorWorkspaceModel::changedState, [&] { ++redraws; });
    model.setAgentControlEnabled(true);
    EXPECT_GE(redraws, 1) << "the views follow editing being closed";
    EXPECT_FALSE(GraphicsPanelState::of(*workspace).decision->dismissEnabled);
    // A fix goes into the draft so that there is something to write. The refusal then shows at the
    // save: a sentence, no close and no colours in the project.
    workspace->addToDraft(workspace->fixAll());
    workspace->save();
    EXPECT_EQ(workspace->error(), "Editing is not available.");
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(model.project()->edits.colors);
}

} // namespace
} // namespace pelorin::test
