#include "Pelorin/ui/settings/SettingsWindow.h"

#include "Pelorin/model/drafting/LanguageModelEndpoint.h"
#include "Pelorin/ui/settings/Appearance.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/support/AccessibleReading.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

class SettingsWindowTest : public ::testing::Test {
protected:
    MemoryPreferencesBackend backend;
    Preferences preferences{backend};

    QAbstractButton* option(const SettingsWindow& window, const QString& text) {
        for (auto* button :
             window.findChild<QWidget*>("appearance.mode")->findChildren<QAbstractButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};

TEST_F(SettingsWindowTest, StartsAutomaticWithBothTogglesOff) {
    const SettingsWindow window(preferences);
    EXPECT_EQ(window.size(), QSize(560, 460));
    EXPECT_TRUE(option(window, "Automatic")->isChecked());
    EXPECT_FALSE(option(window, "Light")->isChecked());
    EXPECT_FALSE(window.findChild<QCheckBox*>("appearance.reduce-motion")->isChecked());
    EXPECT_FALSE(window.findChild<QCheckBox*>("advice.plain-language")->isChecked());
}

TEST_F(SettingsWindowTest, EveryChangeIsWrittenAtOnce) {
    const SettingsWindow window(preferences);
    QStringList heard;
    QObject::connect(&preferences, &Preferences::changed,
                     [&](const QString& key) { heard.append(key); });

    option(window, "Dark")->click();
    EXPECT_EQ(preferences.value("appearance"), QVariant("dark"));
    window.findChild<QCheckBox*>("appearance.reduce-motion")->click();
    EXPECT_EQ(preferences.value("reduceAnimations"), QVariant(true));
    window.findChild<QCheckBox*>("advice.plain-language")->click();
    EXPECT_EQ(preferences.value("plainLanguageHints"), QVariant(true));
    window.findChild<QCheckBox*>("advice.plain-language")->click();
    EXPECT_EQ(preferences.value("plainLanguageHints"), QVariant(false));
    EXPECT_EQ(heard, (QStringList{"appearance", "reduceAnimations", "plainLanguageHints",
                                  "plainLanguageHints"}));
}

TEST_F(SettingsWindowTest, FollowsValuesWrittenElsewhere) {
    const SettingsWindow window(preferences);
    preferences.setValue("appearance", "light");
    EXPECT_TRUE(option(window, "Light")->isChecked());
    preferences.setValue("appearance", "bogus");
    for (const char* text : {"Automatic", "Light", "Dark"})
        EXPECT_FALSE(option(window, text)->isChecked()) << text;
    preferences.setValue("reduceAnimations", true);
    EXPECT_TRUE(window.findChild<QCheckBox*>("appearance.reduce-motion")->isChecked());
}

// The local language model's server and model are set here: an address on this computer is
// kept when its typing is finished, one that leads elsewhere is refused with the rule and
// nothing changes; emptied fields return to the defaults.
TEST_F(SettingsWindowTest, TheModelServerIsKeptOnlyOnThisComputer) {
    SettingsWindow window(preferences);
    auto* server = window.findChild<QLineEdit*>("model.server");
    auto* name = window.findChild<QLineEdit*>("model.name");
    auto* refusal = window.findChild<QLabel*>("model.server.refusal");
    ASSERT_TRUE(server && name && refusal);
    EXPECT_EQ(server->placeholderText(), "http://127.0.0.1:11434");
    EXPECT_EQ(server->accessibleName(), "Model server address");
    const auto type = [](QLineEdit& field, const QString& text) {
        field.setText(text);
        emit field.editingFinished();
    };

    type(*server, "http://localhost:8080");
    type(*name, " llama3 ");
    EXPECT_EQ(preferences.value("languageModelURL"), QVariant("http://localhost:8080"));
    EXPECT_EQ(preferences.value("languageModelName"), QVariant("llama3"));
    EXPECT_TRUE(refusal->isHidden());

    type(*server, "http://192.168.1.20:11434");
    EXPECT_EQ(preferences.value("languageModelURL"), QVariant("http://localhost:8080"));
    EXPECT_FALSE(refusal->isHidden());
    EXPECT_EQ(refusal->text().toStdString(), LanguageModelEndpoint::refusedAddress);
    EXPECT_EQ(server->accessibleDescription(), refusal->text());

    type(*server, "");
    type(*name, "");
    EXPECT_FALSE(preferences.value("languageModelURL"));
    EXPECT_FALSE(preferences.value("languageModelName"));
    EXPECT_TRUE(refusal->isHidden());

    preferences.setValue("languageModelName", "mistral");
    EXPECT_EQ(name->text(), "mistral") << "follows a value written elsewhere";
}

// A screen reader meets a dialog named Settings, whose appearance picker is a group of radio
// buttons of which one is checked, and a press on one chooses it.
TEST_F(SettingsWindowTest, AssistiveTechnologyMeetsADialogWithAGroupOfRadioButtons) {
    SettingsWindow window(preferences);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "Settings");

    auto* picker = window.findChild<QWidget*>("appearance.mode");
    expectRadioGroup(*picker, "Appearance");
    QAccessibleInterface* dark = QAccessible::queryAccessibleInterface(option(window, "Dark"));
    ASSERT_NE(dark->actionInterface(), nullptr);
    dark->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(preferences.value("appearance"), QVariant("dark"));
    EXPECT_TRUE(dark->state().checked);
    expectRadioGroup(*picker, "Appearance");
}

TEST_F(SettingsWindowTest, EscapeAndCtrlWCloseIt) {
    SettingsWindow window(preferences);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, keys);
        EXPECT_FALSE(window.isVisible()) << keys.toString().toStdString();
    }
}

} // namespace
} // namespace pelorin::test
