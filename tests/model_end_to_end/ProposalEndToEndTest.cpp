// The road of an untagged document with lists through the model as the application runs it, with
// the staged engine and validator: the tag proposal sheet's controller proposes tags and accepts
// them into the structure workspace, the workspace saves the draft, and the validation checks the
// output written from it.

#include "Pelorin/model/drafting/TaggingProposalController.h"
#include "Pelorin/model/structure/DocumentStructureHost.h"
#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "core/model/PDFInspection.h"
#include "tests/engine/CaseName.h"
#include "tests/model_document/StagedApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

std::string statusOf(const PDFInspection& inspection, const std::string& check) {
    const auto found = std::ranges::find(inspection.checks, check, &Finding::id);
    return found == inspection.checks.end() ? "" : found->status;
}

// Untagged PDFs that real tools wrote, each with a list (tests/fixtures/untagged).
class ProposalEndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(ProposalEndToEnd, ProposedTagsAreAcceptedSavedAndValidated) {
    const TemporaryFolder folder;
    fs::copy_file(testSourceFolder().parent_path() / "fixtures" / "untagged" / GetParam(),
                  folder / GetParam());
    StagedApplication app(folder);
    DocumentModel& model = app.model;
    ASSERT_NO_FATAL_FAILURE(app.open(folder / GetParam()));
    ASSERT_TRUE(model.project()->inspection->nodes.empty());

    // Propose, and accept for review in the structure workspace.
    DocumentStructureHost host(model);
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
}

INSTANTIATE_TEST_SUITE_P(Tools, ProposalEndToEnd,
                         ::testing::Values("groff.pdf", "pdftex.pdf", "writer.pdf"),
                         [](const auto& param) { return caseName(param.param); });

} // namespace
} // namespace pelorin::test
