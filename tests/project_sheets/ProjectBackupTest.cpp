// The encrypted project backup sheet: when its main button may run, the proposed file name, a
// backup written and restored, the failures that keep the sheet open, and the sheet in its window.

#include "Pelorin/ui/projects/ProjectBackup.h"
#include "Pelorin/model/projects/BackupSheetState.h"
#include "Pelorin/ui/widgets/pickers/SegmentedPicker.h"
#include "tests/project_sheets/LibraryFixture.h"
#include "tests/project_sheets/SheetWindow.h"
#include "tests/storage/StorageTesting.h"

#include <QLineEdit>
#include <QPushButton>

namespace pelorin::test {
namespace {

// 21 bytes long, so it passes the 12-byte minimum that the cases below pin down.
constexpr const char* passphrase = "correct horse battery";

// One-byte characters, so the count is also the length in bytes that the limits are measured in.
std::string bytes(std::size_t count) {
    return std::string(count, 'p');
}

// Drives the sheet's state without a window. The last argument of the state is its request to
// close, which is only counted here, so a test can go on using the same state after a success.
class BackupSheetStateTest : public ModelFixture {
protected:
    TemporaryFolder folder;
    int closed = 0;
    BackupSheetState state{model, panels, executor, [this] { ++closed; }};

    void type(const std::string& first, const std::string& repeat) {
        state.setPassphrase(first);
        state.setConfirmation(repeat);
    }
    QUrl file(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString((folder / name).string()));
    }
    // Runs the main button with `chosen` answering its panel.
    void run(std::optional<QUrl> chosen) {
        state.perform();
        // The panel must have been asked for; if the button did nothing, there is no callback to
        // answer. The assertion leaves only this helper, and the test itself goes on.
        ASSERT_TRUE(panels.chosen);
        // The callback is taken out before it is called, so a later run cannot answer an old panel
        // by mistake.
        std::exchange(panels.chosen, nullptr)(std::move(chosen));
        settle();
    }
    // The passphrase must not stay in the sheet once an attempt has finished, whether it succeeded
    // or failed.
    void expectEmptyEntries() const {
        EXPECT_EQ(state.passphrase(), "");
        EXPECT_EQ(state.confirmation(), "");
        EXPECT_FALSE(state.working());
    }
};

TEST_F(BackupSheetStateTest, TheMainButtonNeedsAGoodPassphraseAndForCreatingAProject) {
    struct Case {
        const char* name;
        bool restoring;
        std::string first;
        std::string repeat;
        bool enabled;
    };
    // Six characters but 12 bytes in UTF-8, which shows that the minimum counts bytes.
    const std::string sixTwoByte = "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9";
    // "é" composed, and as "e" with a combining acute.
    const std::string composed = "caf\u00E9 au lait!!";
    // Looks the same as the composed form but has 16 bytes instead of 15, so a plain byte
    // comparison of the two entries would reject it.
    const std::string decomposed = "cafe\u0301 au lait!!";
    const std::vector<Case> cases{
        {"11 bytes", true, bytes(11), "", false},
        {"12 bytes restoring", true, bytes(12), "", true},
        {"12 bytes creating", false, bytes(12), bytes(12), true},
        {"six two-byte characters", false, sixTwoByte, sixTwoByte, true},
        {"1024 bytes", false, bytes(1024), bytes(1024), true},
        {"1025 bytes", true, bytes(1025), "", false},
        {"repeat differs by one character", false, bytes(12), bytes(11) + "q", false},
        {"canonically equal repeat", false, composed, decomposed, true},
        {"the hidden repeat is not compared", true, bytes(12), "other", true},
    };
    // Creating needs an open project; without one, the cases that expect an enabled button while
    // creating would fail for another reason.
    openStored(currentProject());
    for (const Case& c : cases) {
        // The direction is set before the entries are typed, and both are set again for every
        // case, so no case depends on the one before.
        state.setRestoring(c.restoring);
        type(c.first, c.repeat);
        EXPECT_EQ(state.canPerform(), c.enabled) << c.name;
    }
    // Agent control disables both directions.
    model.setAgentControlEnabled(true);
    for (bool restoring : {false, true}) {
        state.setRestoring(restoring);
        type(bytes(12), bytes(12));
        EXPECT_FALSE(state.canPerform()) << restoring;
    }
}

TEST_F(BackupSheetStateTest, CreatingNeedsAProjectRestoringDoesNot) {
    // The entries are good, so the missing project alone keeps the button disabled.
    type(bytes(12), bytes(12));
    EXPECT_FALSE(state.canPerform());
    state.setRestoring(true);
    EXPECT_TRUE(state.canPerform());
    // A busy model (an open waiting for its work) disables the button.
    const LocalProject project = currentProject();
    store.stored[project.id] = project;
    // Opening starts work that stays pending until settle(), which gives the test a moment in
    // which the model is busy.
    model.openProject(project.id);
    ASSERT_TRUE(model.busy());
    EXPECT_FALSE(state.canPerform());
    settle();
}

TEST_F(BackupSheetStateTest, ProposesTheProjectNameWithTheBackupExtension) {
    // A final .pdf is replaced, other dots in the name stay, and a name without an extension just
    // gains one.
    for (const auto& [filename, proposed] : std::vector<std::pair<std::string, std::string>>{
             {"Annual report.pdf", "Annual report.plrproject"},
             {"scan", "scan.plrproject"},
             {"a.b.pdf", "a.b.plrproject"}}) {
        EXPECT_EQ(BackupSheetState::proposedName(filename), proposed) << filename;
    }
}

TEST_F(BackupSheetStateTest, WritesABackupThatRestoresOnlyWithItsPassphrase) {
    openStored(currentProject({}, "Annual report.pdf"));
    // A copy, since the restore further down replaces the model's project and the test still needs
    // the old id and inspection.
    const LocalProject original = *model.project();
    type(passphrase, passphrase);
    // Cancelling keeps the typed passphrase, unlike a finished attempt, so the next run needs no
    // typing.
    run(std::nullopt);
    EXPECT_FALSE(state.working()) << "a cancelled panel starts nothing";
    EXPECT_EQ(state.passphrase(), passphrase);

    run(file("Annual report.plrproject"));
    EXPECT_EQ(panels.savePanel->proposedName, "Annual report.plrproject");
    EXPECT_EQ(panels.savePanel->type, SaveFileType::portableBackup);
    EXPECT_FALSE(state.error());
    EXPECT_EQ(model.notice(), BackupSheetState::savedNotice);
    EXPECT_EQ(closed, 1);
    expectEmptyEntries();
    ASSERT_TRUE(std::filesystem::exists(folder / "Annual report.plrproject"));

    // A wrong passphrase keeps the sheet open and the project as it was.
    state.setRestoring(true);
    // The repeat can stay empty because restoring does not compare it.
    type("not the passphrase", "");
    run(file("Annual report.plrproject"));
    EXPECT_EQ(state.error(), "The passphrase is incorrect or the backup is damaged. Your saved "
                             "work has not changed.");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(model.project()->id, original.id);
    expectEmptyEntries();

    // The right one makes a new open project and closes the sheet.
    engine.inspection = *original.inspection;
    // Typed again because the failed attempt cleared the entries.
    type(passphrase, "");
    run(file("Annual report.plrproject"));
    EXPECT_FALSE(state.error());
    // One close for the backup and one for this restore; the failed attempt in between added none.
    EXPECT_EQ(closed, 2);
    // Restoring never reuses the id of the project that was backed up, so the two can exist side
    // by side.
    EXPECT_NE(model.project()->id, original.id);
    EXPECT_TRUE(model.project()->handoff);
    expectEmptyEntries();
}

TEST_F(BackupSheetStateTest, AnExistingFileIsNeverReplaced) {
    openStored(currentProject());
    // The file is there before the run, as if the user had picked an existing name in the panel.
    folder.write("existing.plrproject", "kept");
    type(passphrase, passphrase);
    run(file("existing.plrproject"));
    EXPECT_EQ(state.error(),
              "An export could not be created safely. Existing files are never overwritten.");
    // The error alone would not prove that the file survived, so its content is read back as well.
    EXPECT_EQ(readText(folder / "existing.plrproject"), "kept");
    EXPECT_EQ(closed, 0);
    expectEmptyEntries();
}

// Puts an encrypted library on disk beneath the window fixture, so the sheet is tested with real
// storage.
class ProjectBackupSheetTest : public LibraryFixture<SheetWindowFixture> {};

TEST_F(ProjectBackupSheetTest, WritesOnceAndClosesOnEscape) {
    TemporaryFolder folder;
    // The view is given the library before the sheet is first shown.
    view->setProjectLibrary(library, executor);
    openStored(currentProject({}, "Annual report.pdf"));

    // Escape closes an idle sheet.
    model.setShowBackup(true);
    ASSERT_NE(presented<ProjectBackup>(), nullptr);
    EXPECT_TRUE(escapeCloses([this] { return model.showBackup(); }));

    model.setShowBackup(true);
    // Looked up anew, because Escape closed the sheet found above.
    ProjectBackup* sheet = presented<ProjectBackup>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->passphraseField()->hasFocus());
    EXPECT_EQ(sheet->passphraseField()->echoMode(), QLineEdit::Password);
    // Key events go through the widgets, so this also covers the link from the fields to the
    // button's enabled state.
    QTest::keyClicks(sheet->passphraseField(), passphrase);
    EXPECT_FALSE(sheet->actionButton()->isEnabled()) << "the repeat is still empty";
    QTest::keyClicks(sheet->repeatField(), passphrase);
    ASSERT_TRUE(sheet->actionButton()->isEnabled());
    // Switching direction keeps what is typed and hides the repeat.
    sheet->directionPicker()->segment(1)->click();
    EXPECT_FALSE(sheet->repeatField()->isVisible());
    EXPECT_EQ(sheet->passphraseField()->text(), passphrase);
    // Back to creating, so that the click below writes a backup. The hidden repeat has kept its
    // text; without it the button would be disabled.
    sheet->directionPicker()->segment(0)->click();

    // The click only asks for a file; the backup is written after the panel's callback gets a
    // location.
    sheet->actionButton()->click();
    ASSERT_TRUE(panels.chosen);
    std::exchange(panels.chosen, nullptr)(
        QUrl::fromLocalFile(QString::fromStdString((folder / "backup.plrproject").string())));
    settle();
    EXPECT_TRUE(std::filesystem::exists(folder / "backup.plrproject"));
    EXPECT_EQ(model.notice(), BackupSheetState::savedNotice);
    EXPECT_FALSE(model.showBackup()) << "success closes the sheet";
}

} // namespace
} // namespace pelorin::test
