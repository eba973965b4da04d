/*
 * Checks the panels for opening one or several PDFs, saving a file and choosing a folder, all
 * built on QFileDialog. Each test asks through the panels with a callback, finds the dialog by its
 * object name among the window's children, checks its setup, then accepts or rejects it by code
 * and compares what the callback received. The window is handed to the panels before the first
 * question, which is what lets the dialogs be found under it.
 */
#include "Pelorin/ui/shell/FileDialogPanels.h"

#include "tests/support/TemporaryFolder.h"

#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

class FileDialogPanelsTest : public ::testing::Test {
protected:
    QWidget window;
    // Declared after the window, so it is destroyed first, while the window it was given still
    // exists.
    FileDialogPanels panels;
    // The outer optional tells whether the callback ran, the inner one whether a file was chosen.
    // Cancelling therefore leaves a set outer value that holds an empty inner one.
    std::optional<std::optional<QUrl>> answer;

    void SetUp() override {
        window.show();
        panels.setWindow(&window);
    }

    QFileDialog* ask() {
        panels.chooseOpenPdf(QStringLiteral("Choose a PDF"),
                             [this](std::optional<QUrl> chosen) { answer = chosen; });
        // Gives null when no such dialog was opened, so each test asserts the pointer before using
        // it.
        return window.findChild<QFileDialog*>(QStringLiteral("panel.open"));
    }
};

TEST_F(FileDialogPanelsTest, AsksForOneExistingPdfInASheetOfTheWindowWithoutWaitingForIt) {
    QFileDialog* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->windowTitle(), "Choose a PDF");
    // A dialog that blocked until it was closed would hang in ask(), as nothing here could close
    // it.
    EXPECT_FALSE(answer) << "the call returned before the answer";

    dialog->reject();
    // No event loop runs in between, so the callback must have been called before reject()
    // returned.
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(FileDialogPanelsTest, PassesOnTheChosenFile) {
    const TemporaryFolder folder;
    // The file has to exist: in ExistingFile mode the dialog refuses to accept a missing one.
    folder.write("report.pdf", "%PDF-1.7");
    const QString path = QString::fromStdString(folder / "report.pdf");
    QFileDialog* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(path);
    // QFileDialog makes accept() protected, so it is called by name through the meta-object, which
    // runs it at once in the same thread.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, QUrl::fromLocalFile(path));
}

TEST_F(FileDialogPanelsTest, AsksWhereToSaveOneFileOfTheGivenType) {
    const TemporaryFolder folder;
    panels.chooseSaveFile({SaveFileType::json, QStringLiteral("Accessibility report.json"),
                           QStringLiteral("Export report"), QStringLiteral("Saved locally.")},
                          [this](std::optional<QUrl> chosen) { answer = chosen; });
    auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("panel.save"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->windowTitle(), "Export report");
    // The caller passes only SaveFileType::json; the readable filter text is derived from it.
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("JSON files (*.json)")});
    EXPECT_EQ(dialog->accessibleDescription(), "Saved locally.");
    // The new folder holds no file of this name, so accepting does not stop at a question about
    // overwriting.
    dialog->setDirectory(QString::fromStdString(folder.path()));
    dialog->selectFile(QStringLiteral("Accessibility report.json"));
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer,
              QUrl::fromLocalFile(QString::fromStdString(folder / "Accessibility report.json")));
}

TEST_F(FileDialogPanelsTest, PassesOnEveryChosenPdfInOrder) {
    const TemporaryFolder folder;
    folder.write("a.pdf", "%PDF-1.7");
    folder.write("b.pdf", "%PDF-1.7");
    // Filled by reference from the callback, and empty until it runs, so a missing answer differs
    // from an empty list.
    std::optional<QList<QUrl>> files;
    panels.chooseOpenPdfs([&files](QList<QUrl> chosen) { files = std::move(chosen); });
    auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("panel.open"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->setDirectory(QString::fromStdString(folder.path()));
    // selectFile() takes one string, but the dialog's name field reads several names when each is
    // in quotes. They are resolved against the directory set just before.
    dialog->selectFile(QStringLiteral("\"a.pdf\" \"b.pdf\""));
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(files);
    // The extra parentheses keep the macro from splitting the list at its comma. Comparing lists
    // also checks the order.
    EXPECT_EQ(*files, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(folder / "a.pdf")),
                                   QUrl::fromLocalFile(QString::fromStdString(folder / "b.pdf"))}));
}

TEST_F(FileDialogPanelsTest, AsksForOneFolderWithItsMessageAndConfirmingButton) {
    const TemporaryFolder folder;
    panels.chooseFolder(QStringLiteral("Choose a folder to scan."), QStringLiteral("Scan folder"),
                        [this](std::optional<QUrl> chosen) { answer = chosen; });
    auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("panel.folder"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Scan folder");
    EXPECT_EQ(dialog->accessibleDescription(), "Choose a folder to scan.");
    // Nothing is selected inside the folder, so accepting answers with the folder on show itself.
    dialog->setDirectory(QString::fromStdString(folder.path()));
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, QUrl::fromLocalFile(QString::fromStdString(folder.path())));
}

} // namespace
} // namespace pelorin::test
