// When the structure preview loads its rows again.

#include "Pelorin/model/panels/StructurePreviewLoader.h"

#include "tests/model_document/ModelProjects.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// Reduces the rows to their ids in order, so a check can name the elements it expects without
// spelling out whole rows.
std::vector<std::string> ids(const StructurePreviewLoader& loader) {
    std::vector<std::string> found;
    for (const StructurePreviewRow& row : loader.rows())
        found.push_back(row.id);
    return found;
}

// The same project one revision later, with its paragraph drafted as a heading.
LocalProject edited(LocalProject project) {
    // The project comes in by value, so the caller's copy keeps its old revision and can be
    // compared with the result.
    PDFEdits draft = project.edits;
    NodeEdit edit;
    edit.id = "2";
    edit.role = "H1";
    draft.nodes.push_back(edit);
    project.change(draft);
    return project;
}

TEST(StructurePreviewLoader, LoadsOnceForEachRevisionAndProject) {
    const LocalProject first = paragraphAndFigure();
    const std::vector<StructurePreviewRow> rows = StructurePreviewLoader::load(first);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(StructurePreviewLoader::load(std::nullopt).empty());

    StructurePreviewLoader loader;
    EXPECT_TRUE(loader.follow(first));
    EXPECT_EQ(loader.rows(), rows);
    // The result of follow tells whether rows were loaded, so an unchanged project must answer
    // false.
    EXPECT_FALSE(loader.follow(first)) << "the same state published again";

    const LocalProject later = edited(first);
    EXPECT_TRUE(loader.follow(later));
    EXPECT_EQ(loader.rows(), StructurePreviewLoader::load(later));
    EXPECT_NE(loader.rows(), rows);

    // Another document at the same revision is another set of rows.
    LocalProject other = currentProject({node("9", "P")});
    // With the revisions made equal only the document differs, so comparing revisions alone would
    // keep the old rows.
    other.revision = later.revision;
    EXPECT_TRUE(loader.follow(other));
    EXPECT_EQ(ids(loader), std::vector<std::string>{"9"});

    // Losing the project counts as a change once and empties the rows; a second follow without one
    // does nothing.
    EXPECT_TRUE(loader.follow(std::nullopt));
    EXPECT_TRUE(loader.rows().empty());
    EXPECT_FALSE(loader.follow(std::nullopt));
}

// "Nothing followed yet" must differ from "followed no project", or this first call would answer
// false.
TEST(StructurePreviewLoader, TheFirstFollowLoadsEvenWithoutAProject) {
    StructurePreviewLoader loader;
    EXPECT_TRUE(loader.follow(std::nullopt));
    EXPECT_TRUE(loader.rows().empty());
}

} // namespace
} // namespace pelorin::test
