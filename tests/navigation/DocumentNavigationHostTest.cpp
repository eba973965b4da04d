// The navigation editor over the real document model: the advisory request, and a save that
// lands in the project's draft with an undo step.

#include "Pelorin/model/tools/DocumentNavigationHost.h"
#include "Pelorin/model/tools/NavigationModel.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/navigation/FakeNavigationHost.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

class DocumentNavigationHostTest : public test::ModelFixture {};

TEST_F(DocumentNavigationHostTest, SavesTheFlatBookmarksIntoTheOutlineOnce) {
    LocalProject project = test::navigationProject();
    PDFEdits edits;
    edits.bookmarks = {{"Annex", 9}};
    project.change(edits);
    openStored(project);
    DocumentNavigationHost host{model};
    model.proposeBookmarks = true;
    EXPECT_TRUE(host.takeProposeBookmarks());
    EXPECT_FALSE(model.proposeBookmarks);
    EXPECT_FALSE(host.takeProposeBookmarks());

    NavigationModel navigation{host, executor, {}};
    int redraws = 0;
    QObject::connect(&navigation, &NavigationModel::changedState, [&redraws] { ++redraws; });
    navigation.load();
    ASSERT_EQ(navigation.entries().size(), 5u);
    navigation.setSelected(navigation.entries().back().id);
    navigation.setTitle("Annexes");
    redraws = 0;
    navigation.save();
    settle();
    EXPECT_FALSE(navigation.error());
    const PDFEdits& saved = model.project()->edits;
    ASSERT_TRUE(saved.outline);
    EXPECT_EQ(*saved.outline, navigation.entries());
    EXPECT_EQ(saved.outline->back().title, "Annexes");
    EXPECT_EQ(saved.outline->back().page, 9);
    EXPECT_TRUE(saved.bookmarks.empty());
    EXPECT_EQ(saved.pageLabels, std::nullopt) << "the labels were left as they were";
    EXPECT_GT(redraws, 0) << "the sheet hears the project change";
    EXPECT_EQ(model.project()->undo.size(), project.undo.size() + 1) << "one undo step";
}

} // namespace
} // namespace pelorin
