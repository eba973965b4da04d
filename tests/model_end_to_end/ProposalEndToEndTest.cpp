// The road of an untagged document with lists through the model as the application runs it, with
// the staged engine and validator: the tag proposal sheet's controller proposes tags and accepts
// them into the structure workspace, the workspace saves the draft, and the validation checks the
// output written from it. The checked output's tags then lead back to the draft's elements, as
// they do for a tagged document whose draft changes no tags.

#include "Pelorin/model/drafting/TaggingProposalController.h"
#include "Pelorin/model/structure/DocumentStructureHost.h"
#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "core/model/PDFInspection.h"
#include "tests/engine/CaseName.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/model_document/StagedApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

std::string statusOf(const PDFInspection& inspection, const std::string& check) {
    const auto found = std::ranges::find(inspection.checks, check, &Finding::id);
    return found == inspection.checks.end() ? "" : found->status;
}

// On the shown checked output, every tag is one of the draft's elements (though the output numbers
// its tags afresh), so the overlay and the strip link to the draft: a tag picked on the page
// selects its element.
void expectLinkedToTheDraft(DocumentModel& model) {
    model.setShowCandidate(true);
    EXPECT_TRUE(model.readingOverlayLinked());
    std::set<std::string> draft;
    for (const StructureRow& row : model.structureRows())
        draft.insert(row.id);
    const ReadingOverlayModel& overlay = model.readingOverlay();
    ASSERT_FALSE(overlay.sequence().empty());
    for (const std::string& tag : overlay.sequence())
        EXPECT_TRUE(draft.contains(tag)) << tag;
    const PDFInspection& output = *model.project()->evidence->inspection;
    EXPECT_TRUE(std::ranges::any_of(output.nodes, [&](const PDFNode& node) {
        return !draft.contains(node.id);
    })) << "the output's own ids differ from the draft's";
    const std::optional<ReadingOverlayContext> context = model.readingOverlayContext();
    ASSERT_TRUE(context && context->linked);
    const std::string picked = overlay.sequence().back();
    context->select(picked, overlay.firstPage(picked).value_or(1));
    EXPECT_EQ(model.selectedNode(), picked);
    EXPECT_TRUE(model.selectedRow());
}

// Untagged PDFs that real tools wrote, each with a list (tests/fixtures/untagged).
class ProposalEndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(ProposalEndToEnd, ProposedTagsAreAcceptedSavedAndValidatedAndTheOutputLinksBack) {
    const TemporaryFolder folder;
    fs::copy_file(testSourceFolder().parent_path() / "fixtures" / "untagged" / GetParam(),
                  folder / GetParam());
    StagedApplication app(folder);
    DocumentModel& model = app.model;
    ASSERT_NO_FATAL_FAILURE(app.open(folder / GetParam()));
    ASSERT_TRUE(model.project()->inspection->nodes.empty());

    // Propose, and accept for review in the structure workspace.
    InlineExecutor preparation;
    DocumentStructureHost host(model, preparation);
    StructureWorkspaceModel workspace(host);
    workspace.start();
    const LocalProject& opened = *model.project();
    const DraftingServices drafting = workspace.drafting();
    TaggingProposalController proposing(
        opened.original, opened.inspection, workspace.replacesDraft(),
        [&] { return workspace.canEdit(); },
        [&](std::vector<StructureItem> plan, std::map<std::string, TaggingNote> notes) {
            workspace.proposalResult(std::move(plan), std::move(notes));
        },
        drafting.engine, drafting.executor);
    proposing.generate();
    ASSERT_TRUE(waitFor([&] { return !proposing.running(); }, twoMinutes));
    ASSERT_TRUE(proposing.proposal()) << proposing.message().value_or("");
    EXPECT_GT(proposing.proposal()->summary.roles.count("L"), 0u) << "a list is proposed";
    ASSERT_TRUE(proposing.accept()) << proposing.message().value_or("");
    EXPECT_EQ(workspace.plan(), proposing.proposal()->items);
    EXPECT_EQ(workspace.notes(), proposing.proposal()->notes);

    // Save the draft, and validate the output written from it.
    ASSERT_TRUE(workspace.save()) << workspace.error().value_or("");
    ASSERT_TRUE(model.project()->edits.structure);
    ASSERT_NO_FATAL_FAILURE(app.validate());
    const ValidationEvidence& evidence = *model.project()->evidence;
    EXPECT_EQ(statusOf(*evidence.inspection, "tags"), "pass");
    ASSERT_FALSE(evidence.inspection->nodes.empty());
    expectLinkedToTheDraft(model);
}

INSTANTIATE_TEST_SUITE_P(Tools, ProposalEndToEnd,
                         ::testing::Values("groff.pdf", "pdftex.pdf", "writer.pdf"),
                         [](const auto& param) { return caseName(param.param); });

// A tagged conformance file whose draft changes only its language: writing renumbers its tags,
// which still lead back to the original's.
TEST(CheckedOutputEndToEnd, TheTagsOfATaggedDocumentLeadBackToItsOwn) {
    const TemporaryFolder folder;
    StagedApplication app(folder);
    DocumentModel& model = app.model;
    ASSERT_NO_FATAL_FAILURE(app.open(corpusFolder() / "pdfua1" / "7.1-t03-pass-a.pdf"));
    ASSERT_FALSE(model.project()->inspection->nodes.empty());
    app.setLanguage("en-GB");
    ASSERT_NO_FATAL_FAILURE(app.validate());
    expectLinkedToTheDraft(model);
}

} // namespace
} // namespace pelorin::test
