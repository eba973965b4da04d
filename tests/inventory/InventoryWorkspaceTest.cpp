// The folder inventory sheet offscreen: what a scan shows and hides, the list's current row
// following its file as the list re-ranks, a scan that cannot be dismissed, and the keyboard walk.

#include "Pelorin/ui/batch/InventoryWorkspace.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "tests/inventory/ScriptedEngine.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/support/TabWalk.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/UiDoubles.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace pelorin::test {
namespace {

// Puts the sheet in a real dialog, because closing by Escape and walking by Tab both depend on the
// window around it. Scans run only when a test calls settle() or deliver().
class InventorySheetTest : public ModelFixture {
protected:
    TemporaryFolder folder;
    ScriptedEngine scripted;
    RecordingAnnouncer announcer;
    std::unique_ptr<QDialog> dialog;
    // Owned by the dialog as its child, so it is deleted with the dialog and must not be deleted
    // here.
    InventoryWorkspace* sheet = nullptr;
    int closes = 0;

    void SetUp() override {
        dialog = std::make_unique<QDialog>();
        sheet = new InventoryWorkspace(
            model, panels,
            std::make_shared<const InventoryScanner>(scripted, FileSystem::real(),
                                                     FolderLister::real()),
            FileSystem::real(), executor, announcer, [this] { ++closes; }, dialog.get());
        auto* layout = new QVBoxLayout(dialog.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet);
        dialog->resize(820, 640);
        dialog->show();
        dialog->activateWindow();
        // Key and focus checks need an active window, so each test starts only once the dialog is
        // one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Waiting work is finished while the sheet still exists. Only then is the dialog destroyed,
    // and the sheet with it.
    void TearDown() override {
        settle();
        dialog.reset();
    }
    // Goes through the button, not the state. A disabled button ignores the click, in which case
    // no panel is asked for and the assertion fails.
    void chooseFolder() {
        QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
        ASSERT_TRUE(panels.chosen);
        std::exchange(panels.chosen,
                      nullptr)(QUrl::fromLocalFile(QString::fromStdString(folder.path().string())));
    }
    // With no current row this gives an empty string, so a lost selection fails the comparison
    // instead of crashing.
    QString currentPath() const {
        QListWidgetItem* item = sheet->list()->currentItem();
        return item ? item->text() : QString();
    }
};

TEST_F(InventorySheetTest, AScanShowsOnlyCancelAndCannotBeDismissed) {
    folder.write("a.pdf", "1");
    EXPECT_FALSE(sheet->folderName()->isVisible());
    EXPECT_FALSE(sheet->scanAgainButton()->isEnabled());
    EXPECT_FALSE(sheet->exportButton()->isEnabled());
    EXPECT_FALSE(sheet->openButton()->isEnabled());

    chooseFolder();
    // Cancel takes the place of Scan Again while a scan runs: one is hidden when the other is
    // shown. The controls below stay visible but disabled.
    EXPECT_TRUE(sheet->cancelButton()->isVisible());
    EXPECT_FALSE(sheet->scanAgainButton()->isVisible());
    for (QWidget* held :
         std::vector<QWidget*>{sheet->doneButton(), sheet->chooseButton(), sheet->depthStepper(),
                               sheet->exportButton(), sheet->openButton()})
        EXPECT_FALSE(held->isEnabled()) << held->objectName().toStdString();
    EXPECT_EQ(sheet->progressLine()->text(), "Finding PDFs…");
    EXPECT_EQ(sheet->folderName()->text().toStdString(), folder.path().filename().string());
    // The list does not use Escape, so the key travels up to the dialog, which would normally
    // close on it. During a scan it must do nothing.
    QTest::keyClick(sheet->list(), Qt::Key_Escape);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(dialog->isVisible());

    settle();
    EXPECT_FALSE(sheet->cancelButton()->isVisible());
    EXPECT_TRUE(sheet->doneButton()->isEnabled());
    EXPECT_EQ(sheet->progressLine()->text(), "Finished 1 of 1");
    EXPECT_FALSE(sheet->truncationWarning()->isVisible());
    EXPECT_EQ(sheet->summaryLine()->text(),
              "1 inspected \u00B7 0 refused. Nothing is saved or changed in the folder.");
    ASSERT_EQ(sheet->list()->count(), 1);
    // The row's own text is just the path. The score, the finding and the page count are given to
    // a screen reader through this role.
    EXPECT_EQ(sheet->list()->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
              "Score 0\nNo failing local checks. Human review is still required.\n1 page (+0)");
}

TEST_F(InventorySheetTest, TheCurrentRowFollowsItsFileAndARefusedRowCannotBeOpened) {
    folder.write("a.pdf", "10");
    folder.write("b.pdf", "bad");
    folder.write("c.pdf", "600");
    scripted.during = [this](int call, CancellationFlag&) {
        // At the second call only a.pdf has been listed, so row 0 is that file. deliver() brings
        // the list up to date before it is selected.
        if (call == 2) {
            deliver();
            ASSERT_EQ(sheet->list()->count(), 1);
            sheet->list()->setCurrentRow(0);
        }
    };
    chooseFolder();
    settle();
    EXPECT_EQ(currentPath(), "a.pdf");
    // c.pdf with 600 pages has moved above a.pdf with 10, so the same file is now in row 1. The
    // current row has to move with it, or Open would act on c.pdf.
    EXPECT_EQ(sheet->list()->currentRow(), 1);
    EXPECT_TRUE(sheet->openButton()->isEnabled());

    // Refused files rank last, which puts b.pdf in the third row. It can be made current so that
    // its reason can be read, but not opened.
    sheet->list()->setCurrentRow(2);
    EXPECT_EQ(currentPath(), "b.pdf");
    EXPECT_TRUE(sheet->list()
                    ->currentItem()
                    ->data(Qt::AccessibleDescriptionRole)
                    .toString()
                    .startsWith("Refused\nThe local worker stopped"));
    EXPECT_FALSE(sheet->openButton()->isEnabled());
}

TEST_F(InventorySheetTest, AnUnreadableFolderShowsAndAnnouncesItsError) {
    QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
    // chooseFolder() answers with the existing folder, so this test answers the panel itself with
    // a path that does not exist.
    std::exchange(panels.chosen,
                  nullptr)(QUrl::fromLocalFile(QString::fromStdString((folder / "gone").string())));
    settle();
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    EXPECT_EQ(sheet->errorLine()->text(), "That folder could not be read. Choose it again.");
    // The error is also spoken, since a line that merely appears would go unnoticed by someone who
    // cannot see it.
    EXPECT_TRUE(announcer.said.contains("That folder could not be read. Choose it again."));
    // A failed scan leaves the progress text empty, and the line hides so that only the error
    // remains.
    EXPECT_FALSE(sheet->progressLine()->isVisible());
}

TEST_F(InventorySheetTest, TabReachesEveryControlAndEachHasAName) {
    folder.write("a.pdf", "1");
    chooseFolder();
    settle();
    // Tab skips disabled controls. A finished scan enables Scan Again and Export, and a current
    // row enables Open, so the walk covers those too.
    sheet->list()->setCurrentRow(0);
    test::expectTabReachesNamedControls(*sheet);
}

} // namespace
} // namespace pelorin::test
