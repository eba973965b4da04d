// The fonts and tag roles draft over the open document model: a save lands in the project's
// draft with its notice and undo step; closed editing refuses it and follows the watchers.

#include "Pelorin/model/tools/DocumentSemanticHost.h"
#include "Pelorin/model/tools/SemanticDraft.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/semantic_workspace/SemanticFixture.h"

#include <QObject>

namespace pelorin::test {
namespace {

class DocumentSemanticHostTest : public ModelFixture {
protected:
    DocumentSemanticHost host{model};

    void SetUp() override { openStored(semanticProject()); }
};

TEST_F(DocumentSemanticHostTest, SaveReplacesTheThreeListsWithUndo) {
    SemanticDraft draft(host, "en_US");
    const PDFFont& body = draft.fonts().front();
    draft.setMapping(body.id, body.codes[3], "a");
    draft.setMapping(body.id, body.codes[4], "b");
    draft.setEmbedded("F2", true);
    draft.removeInvalidOverrides();
    const std::uint64_t revision = model.project()->revision;
    ASSERT_TRUE(draft.save());
    settle();

    const PDFEdits& edits = model.project()->edits;
    EXPECT_EQ(edits.unicodeMaps, (std::vector<UnicodeMapEdit>{{"F1", {{"61", "a"}, {"62", "b"}}}}));
    EXPECT_EQ(edits.roleMap, (std::vector<RoleMappingEdit>{{"Heading", "H1"}, {"Aside", "Note"}}));
    EXPECT_EQ(edits.embedFonts, std::vector<std::string>{"F2"});
    EXPECT_EQ(model.project()->revision, revision + 1);
    EXPECT_EQ(model.project()->undo.size(), 1U);
    EXPECT_EQ(model.notice(), semanticSaved);
}

TEST_F(DocumentSemanticHostTest, ClosedEditingRefusesTheSaveAndTellsTheWatchers) {
    SemanticDraft draft(host, "en_US");
    QObject receiver;
    int calls = 0;
    host.watch(receiver, [&] { ++calls; });
    model.setAgentControlEnabled(true);
    EXPECT_GE(calls, 1);
    EXPECT_FALSE(draft.canEdit());
    draft.setEmbedded("F1", true);
    EXPECT_FALSE(draft.save());
    EXPECT_EQ(draft.error(), "Editing is not available.");
    EXPECT_EQ(model.project()->edits.embedFonts, std::nullopt);
}

} // namespace
} // namespace pelorin::test
