#include "Pelorin/ui/agent/AgentControls.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/TabWalk.h"
#include "tests/support/TemporaryFolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace pelorin::test {
namespace {

class RecordingAnnouncer final : public Announcer {
public:
    QStringList said;
    void announce(const QString& message) override { said.append(message); }
};

class AgentControlsTest : public ModelFixture {
protected:
    AgentDoubles doubles;
    AgentController agents{doubles.services()};
    RecordingAnnouncer announcer;
    bool closed = false;
    AgentControls sheet{agents, model, announcer, [this] { closed = true; }};

    void SetUp() override {
        sheet.resize(640, 650);
        sheet.show();
    }
};

TEST_F(AgentControlsTest, ARefusedSwitchOnSpringsBackWithItsReasonInBothSections) {
    // No document model handed over yet: switching on is refused.
    sheet.enableSwitch()->click();
    EXPECT_FALSE(sheet.enableSwitch()->isChecked());
    EXPECT_FALSE(agents.enabled());
    const QString refusal =
        QStringLiteral("Save your changes and let the current operation finish, then enable "
                       "agent control.");
    EXPECT_EQ(sheet.accessMessage()->text(), refusal);
    EXPECT_TRUE(sheet.accessMessage()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.connectionMessage()->text(), refusal);
    EXPECT_TRUE(announcer.said.contains(refusal));
}

TEST_F(AgentControlsTest, AnUnreachableCopySaysWhyAndOffersNoSwitchOrSettings) {
    EXPECT_FALSE(sheet.accessUnreachable()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.connectionUnreachable()->isVisibleTo(&sheet));
    const QString failure = QStringLiteral("Another running copy serves agents.");
    agents.setListenerFailure(failure.toStdString());
    EXPECT_EQ(sheet.accessUnreachable()->text(), failure);
    EXPECT_TRUE(sheet.accessUnreachable()->isVisibleTo(&sheet));
    EXPECT_TRUE(announcer.said.contains(failure));
    EXPECT_FALSE(sheet.enableSwitch()->isEnabled());
    EXPECT_FALSE(sheet.enableSwitch()->isChecked());
    sheet.showSection(AgentControls::Section::connection);
    EXPECT_EQ(sheet.connectionUnreachable()->text(), failure);
    EXPECT_TRUE(sheet.connectionUnreachable()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.claudeButton()->isEnabled());
    EXPECT_FALSE(sheet.codexButton()->isEnabled());

    agents.setListenerFailure(std::nullopt);
    EXPECT_FALSE(sheet.connectionUnreachable()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.enableSwitch()->isEnabled());
    EXPECT_TRUE(sheet.claudeButton()->isEnabled());
}

TEST_F(AgentControlsTest, ContentSharingFollowsAgentControl) {
    EXPECT_FALSE(sheet.shareSwitch()->isEnabled());
    EXPECT_FALSE(sheet.accessMessage()->isVisibleTo(&sheet)) << "no message yet";
    openStored(currentProject());
    agents.setEditor(&model);
    sheet.enableSwitch()->click();
    ASSERT_TRUE(agents.enabled()) << agents.message().value_or("");
    EXPECT_TRUE(sheet.enableSwitch()->isChecked());
    ASSERT_TRUE(sheet.shareSwitch()->isEnabled());
    sheet.shareSwitch()->click();
    EXPECT_TRUE(agents.allowContent());

    // The banner's "Pause and take over" switches off from outside the sheet.
    agents.setEnabled(false);
    EXPECT_FALSE(sheet.enableSwitch()->isChecked());
    EXPECT_FALSE(sheet.shareSwitch()->isChecked());
    EXPECT_FALSE(sheet.shareSwitch()->isEnabled());
    settle();
}

TEST_F(AgentControlsTest, FolderButtonsShowTheChosenFolders) {
    EXPECT_EQ(sheet.inputButton()->text(), QStringLiteral("Choose folder…"));
    EXPECT_FALSE(sheet.removeButton()->isEnabled());
    const TemporaryFolder folder;
    sheet.outputButton()->click();
    doubles.panels.answer(folder.path());
    EXPECT_EQ(sheet.outputButton()->text().toStdString(), folder.path().filename().string());
    EXPECT_TRUE(sheet.removeButton()->isEnabled()) << "only the output folder is chosen";
    sheet.removeButton()->click();
    EXPECT_EQ(sheet.outputButton()->text(), QStringLiteral("Choose folder…"));
}

TEST_F(AgentControlsTest, ActivityShowsTheNewestTwentyChanges) {
    sheet.showSection(AgentControls::Section::activity);
    EXPECT_TRUE(sheet.changeCards().isEmpty()) << "no project: the empty state";
    LocalProject project = currentProject();
    project.agentActivity.emplace();
    for (int index = 0; index < 35; ++index)
        project.agentActivity->push_back({Uuid::random(), Date(800'000'000 + index), "Claude",
                                          index == 34 ? "pelorin_apply_repairs" : "pelorin_undo",
                                          static_cast<std::uint64_t>(index + 1)});
    openStored(project);
    const QList<QWidget*> cards = sheet.changeCards();
    ASSERT_EQ(cards.size(), 20);
    EXPECT_EQ(cards.front()->accessibleName(), QStringLiteral("Apply Repairs"));
}

TEST_F(AgentControlsTest, EveryControlIsReachedByTabAndNamed) {
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    for (const auto section :
         {AgentControls::Section::access, AgentControls::Section::connection}) {
        sheet.showSection(section);
        expectTabReachesNamedControls(sheet);
    }
}

} // namespace
} // namespace pelorin::test
