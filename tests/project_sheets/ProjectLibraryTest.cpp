// The saved projects sheet over a real encrypted library in a temporary folder (its key in a
// memory keyring): the views and the search, the gates, each action's outcome, the unreadable
// files, and the sheet in its window.

#include "Pelorin/ui/projects/ProjectLibrary.h"
#include "Pelorin/model/projects/ProjectLibraryState.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/project_sheets/LibraryFixture.h"
#include "tests/project_sheets/SheetWindow.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

// Expected for a name that is too long as well as for one with a slash or a colon.
constexpr const char* renameSentence =
    "Use a project name of 1 to 200 characters, without slashes or colons.";

// Joins the library helpers to the model fixture without a window. The state does not list by
// itself: a test stores its projects first and then calls list(), and files added later show up
// after another list().
class ProjectLibraryStateTest : public LibraryFixture<ModelFixture> {
protected:
    ProjectLibraryState state{model, library, executor, "en_US"};

    // reload() only starts the listing. Without settle() the checks would run while loading() is
    // still true.
    void list() {
        state.reload();
        settle();
    }
    // Sorted, so the tests do not depend on the order of the rows. The sort goes by bytes,
    // capitals before small letters, and expected lists have to be written that way: "Annual
    // Report.pdf" before "budget.pdf".
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (const SavedProject& project : state.visible())
            shown.push_back(project.name);
        std::ranges::sort(shown);
        return shown;
    }
    // Searches projects() and not visible(), so neither the search nor the view can hide the
    // answer, and matches by id, so it still finds a project after a rename. "(gone)" makes a lost
    // project show up as a readable mismatch.
    std::string nameOf(const LocalProject& project) const {
        for (const SavedProject& saved : state.projects()) {
            if (saved.id == project.id)
                return saved.name;
        }
        return "(gone)";
    }
    void select(const LocalProject& project) { state.setSelected(project.id); }
};

TEST_F(ProjectLibraryStateTest, ViewsAndSearch) {
    stored("Annual Report.pdf");
    stored("budget.pdf");
    stored("Old minutes.pdf", true);
    EXPECT_TRUE(state.loading());
    list();
    EXPECT_FALSE(state.loading());
    struct Case {
        std::string search;
        bool archived;
        std::vector<std::string> names;
    };
    // The search ignores case but is not trimmed. A single space finds "Annual Report.pdf", the
    // one active name containing a space, while "report " finds nothing because a dot follows the
    // word there. "minutes" fails in the active view only because its match is archived.
    for (const Case& c : std::vector<Case>{
             {"", false, {"Annual Report.pdf", "budget.pdf"}},
             {"", true, {"Old minutes.pdf"}},
             {"REPORT", false, {"Annual Report.pdf"}},
             {" ", false, {"Annual Report.pdf"}},
             {"report ", false, {}},
             {"minutes", false, {}},
             {"MINUTES", true, {"Old minutes.pdf"}},
         }) {
        // Both the view and the search are set on every turn, so no case inherits anything from
        // the one before.
        state.setShowArchived(c.archived);
        state.setSearch(c.search);
        EXPECT_EQ(names(), c.names) << '"' << c.search << "\" archived " << c.archived;
        EXPECT_EQ(state.activeCount(), 2u) << "counts ignore the search";
        EXPECT_EQ(state.archivedCount(), 1u);
    }
}

TEST_F(ProjectLibraryStateTest, GatesFollowTheSelectionTheOpenProjectAndTheModel) {
    const LocalProject open = stored("open.pdf");
    const LocalProject other = stored("other.pdf");
    openStored(open);
    list();
    // Nothing is selected yet, which closes all four gates.
    EXPECT_FALSE(state.canRename() || state.canArchive() || state.canDelete() || state.canOpen());

    select(open);
    // Being open closes only deletion; the other three actions stay available.
    EXPECT_TRUE(state.canRename() && state.canArchive() && state.canOpen());
    EXPECT_FALSE(state.canDelete());
    EXPECT_STREQ(state.deleteHelpText(), "Open another project before deleting this one.");
    select(other);
    EXPECT_TRUE(state.canDelete());
    EXPECT_STREQ(state.deleteHelpText(), "Permanently delete this project from this computer.");

    // A search that hides the selection leaves only Open, which tests the raw selection.
    state.setSelected(other.id);
    state.setSearch("open");
    EXPECT_FALSE(state.selected()) << "a search clears the selection";
    // Selects a project that the search "open" hides. Actions that need a visible row close,
    // although the id is set.
    select(other);
    EXPECT_FALSE(state.canRename() || state.canArchive() || state.canDelete());
    EXPECT_TRUE(state.canOpen());
    state.setSearch("");
    select(other);
    state.setShowArchived(true);
    EXPECT_FALSE(state.selected()) << "a view change clears the selection";

    state.setShowArchived(false);
    select(other);
    // The selection was renewed just before, so the gates close because of agent control and not
    // for want of a selected project.
    model.setAgentControlEnabled(true);
    EXPECT_FALSE(state.canRename() || state.canArchive() || state.canDelete() || state.canOpen());
}

TEST_F(ProjectLibraryStateTest, ArchivingMovesAProjectBetweenViews) {
    const LocalProject project = stored("report.pdf");
    list();
    select(project);
    // Only starts the work. The checks up to settle() see the state while it is busy, so they must
    // stay between the two calls.
    state.setArchived(*state.selectedProject(), true);
    EXPECT_TRUE(state.working());
    EXPECT_FALSE(state.canOpen()) << "blocked while working";
    settle();
    EXPECT_FALSE(state.working());
    // Success drops the selection, so the project has to be selected again below before it can be
    // restored.
    EXPECT_FALSE(state.selected());
    EXPECT_TRUE(state.visible().empty());
    state.setShowArchived(true);
    ASSERT_EQ(state.visible().size(), 1u);
    select(project);
    EXPECT_STREQ(state.archiveTitle(), "Restore to active");
    state.setArchived(*state.selectedProject(), false);
    settle();
    // The archived view is still showing, so the restored project leaves it and is seen in the
    // active count instead.
    EXPECT_TRUE(state.visible().empty());
    EXPECT_EQ(state.activeCount(), 1u);
}

TEST_F(ProjectLibraryStateTest, RenamingTrimsAndAppendsTheExtension) {
    const LocalProject project = stored("report.pdf");
    list();
    // Both names go to the same project in turn. The first is trimmed and gains ".pdf"; the second
    // already ends in the extension, whatever its case, and does not become "Final.PDF.pdf".
    for (const auto& [typed, kept] : std::vector<std::pair<std::string, std::string>>{
             {"  Q3 review \n", "Q3 review.pdf"}, {"Final.PDF", "Final.PDF"}}) {
        state.rename(state.projects()[0], typed);
        settle();
        EXPECT_FALSE(state.error()) << typed;
        EXPECT_EQ(nameOf(project), kept);
    }
}

TEST_F(ProjectLibraryStateTest, ARefusedRenameKeepsEverythingAndShowsWhy) {
    const LocalProject project = stored("report.pdf");
    list();
    // The first name is one character over the limit of 200; the other two are short and fail for
    // a single forbidden character.
    for (const std::string& typed :
         {std::string(201, 'a'), std::string("a/b"), std::string("a:b")}) {
        // Selected on each turn, so that the check after the refusal tests a selection that was
        // really there.
        select(project);
        state.rename(*state.selectedProject(), typed);
        settle();
        EXPECT_EQ(state.error(), renameSentence) << typed;
        EXPECT_EQ(state.selected(), project.id) << "the selection stays";
        EXPECT_EQ(nameOf(project), "report.pdf");
        EXPECT_FALSE(state.working());
    }
    // The line stays until a listing succeeds.
    list();
    // The error of the last refused rename outlived settle(), and only this new listing takes it
    // away.
    EXPECT_FALSE(state.error());
}

TEST_F(ProjectLibraryStateTest, TheOpenProjectIsRenamedAndArchivedThroughTheModel) {
    const LocalProject open = stored("open.pdf");
    openStored(open);
    list();
    // The project is open, so its name also lives in the model. The check below reads it there,
    // without a reload or a reopening.
    state.rename(state.projects()[0], " Renamed ");
    settle();
    EXPECT_EQ(model.project()->filename, "Renamed.pdf");
    state.setArchived(state.projects()[0], true);
    settle();
    EXPECT_TRUE(model.project()->archivedAt);
    // A refusal for the open project gives the same sentence as one for a closed project and
    // leaves the name from the first rename in place.
    state.rename(state.projects()[0], "a:b");
    settle();
    EXPECT_EQ(state.error(), renameSentence);
    EXPECT_EQ(model.project()->filename, "Renamed.pdf");
}

TEST_F(ProjectLibraryStateTest, DeletingRemovesTheProjectFile) {
    const LocalProject project = stored("report.pdf");
    list();
    EXPECT_EQ(ProjectLibraryState::fileName(project.id), project.id.text() + ".pelorin");
    // Holds only if the id's text has no small letters. The text becomes the file name, and on a
    // case-sensitive file system another spelling would be another file.
    EXPECT_EQ(project.id.text(), QString::fromStdString(project.id.text()).toUpper().toStdString());
    state.deleteProject(state.projects()[0]);
    settle();
    EXPECT_FALSE(state.error());
    EXPECT_TRUE(state.projects().empty());
    // Looks at the disk, since an empty listing alone would not prove that the file is gone.
    EXPECT_FALSE(fs::exists(directory / ProjectLibraryState::fileName(project.id)));
}

TEST_F(ProjectLibraryStateTest, UnreadableFilesAreListedAndCanBeRemoved) {
    stored("report.pdf");
    list();
    // The height without unreadable files; one such file raises it from 520 to 680.
    EXPECT_EQ(state.heightPoints(), 520);
    // The name has the form of a project file, so it is the content that makes the file
    // unreadable.
    junk("0BADF00D-0000-4000-8000-000000000000.pelorin");
    list();
    ASSERT_EQ(state.unavailable().size(), 1u);
    EXPECT_EQ(state.heightPoints(), 680);
    EXPECT_EQ(ProjectLibraryState::removalMessage(state.unavailable()[0]),
              state.unavailable()[0].reason() +
                  " Removing it deletes the file from this computer permanently.");
    // Removal goes by file name, as the listing reports it, and leaves the readable project alone.
    state.remove(state.unavailable()[0].fileName);
    settle();
    EXPECT_TRUE(state.unavailable().empty());
    EXPECT_EQ(state.projects().size(), 1u);
    // A name that is not a project file of the library is refused by the store.
    state.remove("../elsewhere.pelorin");
    settle();
    EXPECT_EQ(state.error(), "That is not a project file in this library.");
}

TEST_F(ProjectLibraryStateTest, ALibraryOverTheListingLimitShowsNoRows) {
    fs::create_directories(directory);
    // Counts from 0 through 1000, which makes 1,001 files.
    for (int i = 0; i <= 1000; ++i)
        junk("file" + std::to_string(i) + ".pelorin");
    list();
    EXPECT_EQ(state.error(), "The project library exceeds this version's listing limit.");
    // A failed listing ends the loading too, so the sheet does not wait on it for good.
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.visible().empty());
}

// The same library helpers as in the state tests, this time over the window fixture.
class ProjectLibrarySheetTest : public LibraryFixture<SheetWindowFixture> {
protected:
    // The flag that presents the sheet; escapeCloses() asks for it until it turns false.
    bool shown() const { return model.showProjects(); }
};

TEST_F(ProjectLibrarySheetTest, ArchivesOnceAndClosesOnEscape) {
    stored("report.pdf");
    junk("0BADF00D-0000-4000-8000-000000000000.pelorin");
    // Given before the flag is set, so that the sheet finds the temporary library when it is
    // presented.
    view->setProjectLibrary(library, executor);
    model.setShowProjects(true);
    ProjectLibrary* sheet = presented<ProjectLibrary>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->searchField()->hasFocus());
    settle();
    EXPECT_EQ(sheet->height(), 680) << "room for the unreadable file";
    EXPECT_TRUE(sheet->unavailableGroup()->isVisible());
    // One unreadable file, so one button to remove it.
    EXPECT_EQ(sheet->removeButtons().size(), 1u);
    ASSERT_EQ(sheet->list()->count(), 1);
    EXPECT_FALSE(sheet->archiveButton()->isEnabled());
    sheet->list()->setCurrentRow(0);
    ASSERT_TRUE(sheet->archiveButton()->isEnabled());
    sheet->archiveButton()->click();
    settle();
    EXPECT_EQ(sheet->list()->count(), 0);
    // Shows that the row left the list because the project was archived, not because it was lost.
    EXPECT_EQ(sheet->state().archivedCount(), 1u);
    EXPECT_TRUE(escapeCloses([this] { return shown(); }));
}

// A row says its page count in the singular for one page, and opens its project by the
// accessibility action "Open project" as by a double click.
TEST_F(ProjectLibrarySheetTest, ARowOpensItsProjectByItsAccessibilityAction) {
    LocalProject onePage = currentProject({}, "letter.pdf");
    // The inspection is copied, changed and put back, which keeps its other fields as the fixture
    // made them.
    PDFInspection inspection = *onePage.inspection;
    inspection.pageCount = 1;
    onePage.inspection = std::move(inspection);
    // get() waits for the save, so the file exists before the sheet lists the library.
    library.save(onePage).get();
    // The model opens projects from its own store.
    store.stored[onePage.id] = onePage;
    view->setProjectLibrary(library, executor);
    model.setShowProjects(true);
    ProjectLibrary* sheet = presented<ProjectLibrary>();
    ASSERT_NE(sheet, nullptr);
    settle();
    ASSERT_EQ(sheet->list()->count(), 1);
    EXPECT_TRUE(sheet->list()
                    ->item(0)
                    ->data(Qt::AccessibleDescriptionRole)
                    .toString()
                    .startsWith(QStringLiteral("1 page \u00B7 ")));

    // Takes the path of a screen reader: from the list to its row, then to the row's action, with
    // no mouse or key event.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(sheet->list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 1);
    QAccessibleInterface* row = list->child(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), "letter.pdf");
    EXPECT_EQ(list->indexOfChild(row), 0);
    ASSERT_NE(row->actionInterface(), nullptr);
    EXPECT_TRUE(row->actionInterface()->actionNames().contains("Open project"));
    row->actionInterface()->doAction(QStringLiteral("Open project"));
    // The project is opened by queued work, so the model is asked only after this.
    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->id, onePage.id);
}

} // namespace
} // namespace pelorin::test
