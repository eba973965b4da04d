// The navigator rows of the open document with their cache, and the selected row.

#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

class DocumentStructureRows : public ModelFixture {
protected:
    // The links are written in both directions: the root lists its children and both children name
    // the root as parent.
    static LocalProject tagged() {
        PDFNode root = node("1", "Document");
        root.children = {"2", "3"};
        return currentProject({root, node("2", "P", "1"), node("3", "Figure", "1")});
    }

    static std::vector<std::string> roles(const std::vector<StructureRow>& rows) {
        std::vector<std::string> found;
        for (const StructureRow& row : rows)
            found.push_back(row.role);
        return found;
    }

    // Takes the path of a real edit: copy the open project, extend its draft, record the draft
    // with change() and hand the copy to the model. The new entry is appended, so role edits made
    // earlier stay in force.
    void editRole(const std::string& id, const std::string& role) {
        LocalProject copy = *model.project();
        PDFEdits draft = copy.edits;
        NodeEdit edit;
        edit.id = id;
        edit.role = role;
        draft.nodes.push_back(edit);
        copy.change(draft, clock);
        model.update(copy);
        settle();
    }
};

// A selection may be set with no project open. Asking for rows then must leave the cache empty,
// not store an empty entry.
TEST_F(DocumentStructureRows, NoProjectHasNoRowsAndNoSelectedRow) {
    model.setSelectedNode("2");
    EXPECT_TRUE(model.structureRows().empty());
    EXPECT_FALSE(model.selectedRow());
    EXPECT_FALSE(model.readingOrderCache);
}

TEST_F(DocumentStructureRows, RowsFollowTheDraftThroughTheRevisionKey) {
    openStored(tagged());
    const LocalProject& project = *model.project();
    EXPECT_EQ(roles(model.structureRows()), (std::vector<std::string>{"Document", "P", "Figure"}));
    ASSERT_TRUE(model.readingOrderCache);
    // The key joins the project's id and its revision, so rows cached for an earlier revision, or
    // for another project, do not match.
    EXPECT_EQ(model.readingOrderCache->key,
              project.id.text() + ' ' + std::to_string(project.revision));
    // A second read answers the cached rows themselves.
    EXPECT_EQ(&model.structureRows(), &model.structureRows());

    editRole("2", "H1");
    EXPECT_EQ(roles(model.structureRows()), (std::vector<std::string>{"Document", "H1", "Figure"}));
    // The key is built again from the project the model holds now, because the edit gave it a new
    // revision.
    EXPECT_EQ(model.readingOrderCache->key,
              model.project()->id.text() + ' ' + std::to_string(model.project()->revision));
}

// An opened project comes with its reading order and page overlay, prepared with its draft on
// the worker that opened it: they are there when the views first ask, as the project is
// published, and the next edit brings them up to date from there.
TEST_F(DocumentStructureRows, AnOpenedProjectArrivesWithItsReadingOrderAndOverlayPrepared) {
    LocalProject project = tagged();
    PDFEdits draft;
    NodeEdit edit;
    edit.id = "3";
    edit.role = "H1";
    draft.nodes.push_back(edit);
    project.change(draft, clock);
    std::vector<std::string> published;
    std::string overlayKey;
    // The checks run inside the signal, at the moment views would react. If the rows were missing
    // or belonged to another revision, published would stay empty and the comparison after opening
    // would fail.
    QObject::connect(&model, &DocumentModel::projectChanged, [&] {
        if (model.project() && model.readingOrderCache &&
            model.readingOrderCache->key == DocumentModel::revisionKey(*model.project()))
            published = roles(model.readingOrderCache->rows);
        if (model.overlayCache)
            overlayKey = model.overlayCache->first;
    });
    openStored(project);
    // Node 3 was a Figure in the original, so H1 here shows that the draft was applied during the
    // preparation.
    EXPECT_EQ(published, (std::vector<std::string>{"Document", "P", "H1"}));
    EXPECT_EQ(overlayKey, model.readingOverlayKey());
    // Keeps the address of the prepared overlay; after the edit a different address shows that a
    // new overlay was built.
    const ReadingOverlayModel* prepared = &model.readingOverlay();

    editRole("2", "H2");
    EXPECT_EQ(roles(model.structureRows()), (std::vector<std::string>{"Document", "H2", "H1"}));
    EXPECT_NE(&model.readingOverlay(), prepared) << "a role changed: the overlay is numbered anew";
}

// Showing the candidate switches the displayed document but not the rows, which keep coming from
// the project's own structure.
TEST_F(DocumentStructureRows, RowsDescribeTheOriginalWhileTheCheckedOutputIsShown) {
    LocalProject project = tagged();
    validate(project);
    openStored(project);
    model.setShowCandidate(true);
    EXPECT_EQ(roles(model.structureRows()), (std::vector<std::string>{"Document", "P", "Figure"}));
}

TEST_F(DocumentStructureRows, SelectedRowIsTheRowOfTheSelectedNode) {
    openStored(tagged());
    // Opening selects the first node, so the selection has to be cleared before the empty case can
    // be checked.
    model.setSelectedNode(std::nullopt);
    EXPECT_FALSE(model.selectedRow());
    model.setSelectedNode("3");
    ASSERT_TRUE(model.selectedRow());
    EXPECT_EQ(model.selectedRow()->role, "Figure");
    model.setSelectedNode("missing");
    EXPECT_FALSE(model.selectedRow());
}

} // namespace
} // namespace pelorin::test
