/*
 * Checks how the desktop's wish for less motion is read from GNOME and from KDE and merged into
 * one answer. The GNOME tests parse sample lines and run a fake gsettings script, the KDE tests
 * write kdeglobals files into a temporary folder, and the last test feeds two hand-driven settings
 * to the combining object. The tests that follow changes attach their spy before causing the
 * change, and those with a real script or file then run the event loop until the news arrives.
 */
#include "Pelorin/ui/settings/DesktopMotion.h"
#include "Pelorin/ui/settings/GnomeMotionSetting.h"
#include "Pelorin/ui/settings/KdeMotionSetting.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/UiDoubles.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace pelorin::test {
namespace {

QString qt(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

TEST(GnomeMotionSetting, ReadsTheValueOfGetAndOfTheMonitor) {
    // The sense is reversed: animations "false" means reduce is true. The value may come bare or
    // behind its key, with or without a newline; other text, such as an error message or nothing,
    // must give nullopt rather than a guess.
    struct Case {
        const char* line;
        std::optional<bool> reduce;
    };
    const Case cases[] = {{"false\n", true},
                          {"true", false},
                          {"enable-animations: false", true},
                          {"enable-animations: true\n", false},
                          {"No such schema “org.gnome.desktop.interface”", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(GnomeMotionSetting::reduceFrom(c.line), c.reduce) << c.line;
}

// A gsettings that answers for the one setting only: "get" says animations are off, and the
// monitor reports them switched on once the test creates the file "<script>.go".
constexpr const char* fakeGsettings = R"(#!/bin/sh
[ "$2 $3" = "org.gnome.desktop.interface enable-animations" ] || exit 1
case "$1" in
get) echo false ;;
monitor)
    while [ ! -e "$0.go" ]; do sleep 0.05; done
    echo "enable-animations: true"
    exec sleep 60 ;;
*) exit 1 ;;
esac
)";

TEST(GnomeMotionSetting, ReadsAtLaunchAndFollowsChanges) {
    const TemporaryFolder folder;
    folder.write("gsettings", fakeGsettings);
    // The script is started as a program, so it needs the execute permission.
    std::filesystem::permissions(folder / "gsettings", std::filesystem::perms::owner_all);

    GnomeMotionSetting setting(qt(folder / "gsettings"));
    // No event loop has run yet, so the constructor must already have the answer of "get".
    EXPECT_TRUE(setting.reduceMotion());
    QSignalSpy changed(&setting, &SystemMotion::changed);
    // The script runs as "<folder>/gsettings", so this file ends its waiting loop. Until then the
    // monitor prints nothing, and no change can slip in before the spy is attached.
    folder.write("gsettings.go", "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, 10000));
    EXPECT_FALSE(setting.reduceMotion());
}

TEST(GnomeMotionSetting, WithoutGsettingsAnimationsStayOn) {
    const GnomeMotionSetting setting(QStringLiteral("/nonexistent/gsettings"));
    EXPECT_FALSE(setting.reduceMotion());
}

TEST(KdeMotionSetting, OnlyAnInstantAnimationSpeedAsksForLessMotion) {
    struct Case {
        const char* name;
        // nullopt means that no file is written at all, unlike a file that lacks the key.
        std::optional<const char*> kdeglobals;
        bool instant;
    };
    // The factor is compared as a number: 0 and 0.0 are instant, while 0.125 must not be rounded
    // down to 0. "none" guards the failed conversion, because Qt's number parsing returns 0 on
    // failure.
    const Case cases[] = {
        {"no file", std::nullopt, false},
        {"instant", "[General]\nColorScheme=Breeze\n\n[KDE]\nAnimationDurationFactor=0\n", true},
        {"written as a decimal", "[KDE]\nAnimationDurationFactor=0.0\n", true},
        {"slower than usual", "[KDE]\nAnimationDurationFactor=2\n", false},
        {"very fast but not instant", "[KDE]\nAnimationDurationFactor=0.125\n", false},
        {"another group", "[KWin]\nAnimationDurationFactor=0\n", false},
        {"not a number", "[KDE]\nAnimationDurationFactor=none\n", false},
        {"not said", "[KDE]\nSingleClick=false\n", false},
    };
    for (const Case& c : cases) {
        const TemporaryFolder folder;
        if (c.kdeglobals)
            folder.write("kdeglobals", *c.kdeglobals);
        EXPECT_EQ(KdeMotionSetting::instant(qt(folder / "kdeglobals")), c.instant) << c.name;
    }
}

TEST(KdeMotionSetting, FollowsTheFileAsKdeSavesIt) {
    const TemporaryFolder folder;
    // Takes the folder, not the file, and kdeglobals does not exist yet, so its first appearance
    // has to be noticed too.
    KdeMotionSetting setting(qt(folder.path()));
    EXPECT_FALSE(setting.reduceMotion());
    QSignalSpy changed(&setting, &SystemMotion::changed);

    // A new file renamed over the old one, as KDE saves its settings.
    folder.write("kdeglobals.new", "[KDE]\nAnimationDurationFactor=0\n");
    std::filesystem::rename(folder / "kdeglobals.new", folder / "kdeglobals");
    EXPECT_TRUE(QTest::qWaitFor([&] { return setting.reduceMotion(); }, 10000));
    EXPECT_EQ(changed.count(), 1);

    // An edit in place.
    folder.write("kdeglobals", "[KDE]\nAnimationDurationFactor=1\n");
    // The wait is on the answer, not on the signal count, so the count below shows one signal for
    // each of the two flips so far.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !setting.reduceMotion(); }, 10000));
    EXPECT_EQ(changed.count(), 2);
}

TEST(DesktopMotion, AnySettingAsksAndEveryChangeIsPassedOn) {
    auto gnome = std::make_unique<FixedSystemMotion>();
    auto kde = std::make_unique<FixedSystemMotion>();
    // The pointers are moved away below, so these references are the only way left to drive the
    // settings. They hold while `desktop` keeps the objects.
    FixedSystemMotion& gnomeSetting = *gnome;
    FixedSystemMotion& kdeSetting = *kde;
    std::vector<std::unique_ptr<SystemMotion>> settings;
    settings.push_back(std::move(gnome));
    settings.push_back(std::move(kde));
    const DesktopMotion desktop(std::move(settings));
    QSignalSpy changed(&desktop, &SystemMotion::changed);

    EXPECT_FALSE(desktop.reduceMotion());
    kdeSetting.change(true);
    EXPECT_TRUE(desktop.reduceMotion());
    // Both settings now ask for less motion, so when KDE stops asking, GNOME alone must keep the
    // answer true.
    gnomeSetting.change(true);
    kdeSetting.change(false);
    EXPECT_TRUE(desktop.reduceMotion());
    gnomeSetting.change(false);
    EXPECT_FALSE(desktop.reduceMotion());
    // Four changes of single settings give four signals, although the combined answer flipped only
    // twice, at the first and the last. A receiver must therefore read reduceMotion() instead of
    // toggling.
    EXPECT_EQ(changed.count(), 4);
}

} // namespace
} // namespace pelorin::test
