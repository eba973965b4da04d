#include "Pelorin/ui/agent/AgentFileDialogs.h"

#include "tests/support/TemporaryFolder.h"

#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

class AgentFileDialogsTest : public ::testing::Test {
protected:
    QWidget window;
    AgentFileDialogs panels;
    TemporaryFolder folder;
    std::optional<std::optional<std::filesystem::path>> answer;

    void SetUp() override {
        window.show();
        panels.setWindow(&window);
    }

    AgentPanels::Chosen record() {
        return [this](std::optional<std::filesystem::path> chosen) { answer = chosen; };
    }
};

TEST_F(AgentFileDialogsTest, AsksForOneFolderToAllowWithoutWaitingForIt) {
    panels.chooseFolder(QStringLiteral("Allow agents to open PDFs here."), record());
    auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("panel.agent-folder"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Allow this folder");
    EXPECT_EQ(dialog->accessibleDescription(), "Allow agents to open PDFs here.");
    EXPECT_FALSE(answer) << "the call returned before the answer";

    // Allowing the folder the dialog shows.
    dialog->setDirectory(QString::fromStdString(folder.path()));
    QTest::qWait(20);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, folder.path());
}

TEST_F(AgentFileDialogsTest, LeavesExistingConfigurationFilesToTheExclusiveCreate) {
    panels.chooseConfigurationFile(QStringLiteral("Pelorin-Codex.toml"),
                                   QStringLiteral("Save private connection settings."), record());
    auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("panel.agent-configuration"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    folder.write("Pelorin-Codex.toml", "kept");
    dialog->setDirectory(QString::fromStdString(folder.path()));
    dialog->selectFile(QStringLiteral("Pelorin-Codex.toml"));
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(answer) << "no question about the existing file";
    EXPECT_EQ(*answer, folder / "Pelorin-Codex.toml");

    answer.reset();
    panels.chooseConfigurationFile(QStringLiteral("Pelorin-Claude.json"), QString(), record());
    window.findChild<QFileDialog*>(QStringLiteral("panel.agent-configuration"))->reject();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::nullopt);
}

} // namespace
} // namespace pelorin::test
