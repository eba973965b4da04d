#include "Pelorin/ui/Announcer.h"
#include "Pelorin/ui/Brand.h"
#include "Pelorin/ui/FittedSheet.h"
#include "Pelorin/ui/MacAppearance.h"
#include "Pelorin/ui/SheetFit.h"
#include "Pelorin/ui/SheetHeader.h"
#include "Pelorin/ui/Wordmark.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/ui/UiDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

TEST(Brand, ColoursTakeTheirLightAndDarkValues) {
    EXPECT_EQ(Brand::accent.in(false), QColor(91, 80, 214));
    EXPECT_EQ(Brand::accent.in(true), QColor(170, 163, 255));
    EXPECT_EQ(Brand::ink.in(true), QColor(244, 246, 242));
    EXPECT_TRUE(Brand::isDark(Brand::palette(true)));
    EXPECT_FALSE(Brand::isDark(Brand::palette(false)));
}

struct GrownCase {
    const char* name;
    QRect frame;
    QSize sheet;
    QRect screen;
    QRect expected;
};

TEST(SheetFit, GrowsWithinTheScreen) {
    const QRect screen(0, 0, 1440, 900);
    const GrownCase cases[] = {
        {"already large enough stays",
         {100, 100, 1000, 800},
         {800, 660},
         screen,
         {100, 100, 1000, 800}},
        {"grows right and down, edges stay",
         {100, 50, 900, 600},
         {1000, 650},
         screen,
         {100, 50, 1048, 722}},
        {"near the right edge moves left",
         {800, 50, 900, 600},
         {1000, 650},
         screen,
         {392, 50, 1048, 722}},
        {"near the bottom moves up",
         {100, 400, 900, 600},
         {1000, 650},
         screen,
         {100, 178, 1048, 722}},
        {"larger than the screen fills it",
         {100, 100, 900, 600},
         {1600, 1000},
         screen,
         {0, 0, 1440, 900}},
        {"screen with an offset",
         {2000, 30, 900, 600},
         {1120, 740},
         {1440, 25, 1920, 1055},
         {2000, 30, 1168, 812}},
    };
    for (const GrownCase& c : cases)
        EXPECT_EQ(SheetFit::grown(c.frame, c.sheet, c.screen), c.expected) << c.name;
    EXPECT_EQ(SheetFit::capped({1120, 740}, {0, 0, 1000, 700}), QSize(952, 628));
}

TEST(FittedSheet, GrowsItsHostAndRestoresItWhenItCloses) {
    QWidget host;
    host.setGeometry(100, 100, 700, 500);
    host.show();
    auto* sheet = new QDialog(&host);
    sheet->setWindowModality(Qt::WindowModal);
    const auto* fitted = new FittedSheet(*sheet, new QWidget, QSize(800, 600));
    ASSERT_EQ(FittedSheet::hostOf(*sheet), &host);
    sheet->open();
    EXPECT_EQ(host.geometry().size(), QSize(848, 672));
    EXPECT_EQ(fitted->restoreFrame(), QRect(100, 100, 700, 500));

    auto* inner = new QDialog(sheet);
    const auto* nested = new FittedSheet(*inner, new QWidget, QSize(900, 600));
    EXPECT_EQ(FittedSheet::hostOf(*inner), &host);
    EXPECT_TRUE(nested->nested());
    inner->open();
    EXPECT_EQ(host.geometry().size(), QSize(948, 672));
    EXPECT_FALSE(nested->restoreFrame());
    inner->reject();
    EXPECT_EQ(host.geometry().size(), QSize(948, 672)) << "a nested sheet never restores";

    sheet->reject();
    EXPECT_EQ(host.geometry(), QRect(100, 100, 700, 500));
}

TEST(FittedSheet, AWindowLargeEnoughIsLeftAlone) {
    QWidget host;
    host.setGeometry(100, 50, 1000, 800);
    host.show();
    auto* sheet = new QDialog(&host);
    const auto* fitted = new FittedSheet(*sheet, new QWidget, QSize(720, 620));
    sheet->open();
    EXPECT_EQ(host.geometry(), QRect(100, 50, 1000, 800));
    EXPECT_FALSE(fitted->restoreFrame());
    sheet->reject();
}

TEST(FittedSheet, AUserResizeKeepsTheWindowWhereTheUserLeftIt) {
    QWidget host;
    host.setGeometry(100, 100, 700, 500);
    host.show();
    auto* sheet = new QDialog(&host);
    new FittedSheet(*sheet, new QWidget, QSize(800, 600));
    sheet->open();
    QTest::mousePress(&host, Qt::LeftButton);
    host.resize(1100, 760);
    QTest::mouseRelease(&host, Qt::LeftButton);
    sheet->reject();
    EXPECT_EQ(host.geometry().size(), QSize(1100, 760));
}

TEST(MacAppearance, ModeAndReducedMotionFollowThePreferences) {
    MemoryPreferencesBackend backend;
    Preferences preferences(backend);
    FixedSystemMotion system;
    const QString platformStyle = QApplication::style()->name();
    MacAppearance appearance(preferences, system);

    struct Case {
        std::optional<QString> stored;
        AppearanceMode mode;
    };
    const Case cases[] = {{std::nullopt, AppearanceMode::system},
                          {QStringLiteral("system"), AppearanceMode::system},
                          {QString(), AppearanceMode::system},
                          {QStringLiteral("bogus"), AppearanceMode::system},
                          {QStringLiteral("light"), AppearanceMode::light},
                          {QStringLiteral("dark"), AppearanceMode::dark}};
    for (const Case& c : cases) {
        if (c.stored)
            preferences.setValue(MacAppearance::appearanceKey, *c.stored);
        else
            preferences.remove(MacAppearance::appearanceKey);
        EXPECT_EQ(appearance.mode(), c.mode) << c.stored.value_or("absent").toStdString();
    }
    EXPECT_TRUE(appearance.dark());
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_TRUE(Brand::isDark(QApplication::palette()));
    preferences.setValue(MacAppearance::appearanceKey, QStringLiteral("system"));
    EXPECT_EQ(QApplication::style()->name(), platformStyle);

    struct Motion {
        bool system;
        bool preference;
        bool reduced;
    };
    for (const Motion m : {Motion{false, false, false}, Motion{true, false, true},
                           Motion{false, true, true}, Motion{true, true, true}}) {
        system.reduce = m.system;
        preferences.setValue(MacAppearance::reduceAnimationsKey, m.preference);
        const MacAppearance started(preferences, system);
        EXPECT_EQ(started.reducedAppMotion(), m.reduced) << m.system << m.preference;
        EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), !m.reduced);
    }
    preferences.remove(MacAppearance::reduceAnimationsKey);
}

TEST(Announcing, SpeaksTheTextWhenFirstShownAndWhenItChanges) {
    RecordingAnnouncer announcer;
    AnnouncingLabel label(announcer);
    label.setMessage(QStringLiteral("Validating…"));
    EXPECT_TRUE(announcer.said.isEmpty());
    label.show();
    label.setMessage(QStringLiteral("Validating…"));
    label.setMessage(QString());
    EXPECT_EQ(announcer.said, (QStringList{QStringLiteral("Validating…"), QString()}));

    QLabel status;
    AccessibleAnnouncer spoken(status);
    spoken.announce(QStringLiteral("Saved"));
    EXPECT_EQ(status.text(), QStringLiteral("Saved"));
    EXPECT_EQ(status.accessibleName(), QStringLiteral("Saved"));
}

TEST(Brand, MarksAndHeaderReadRightToScreenReaders) {
    const Wordmark compact(24, true);
    EXPECT_EQ(compact.letters(), QStringLiteral("P"));
    EXPECT_EQ(compact.accessibleName(), QStringLiteral("Pelorin"));
    EXPECT_EQ(Wordmark(24, false).letters(), QStringLiteral("Pelori"));

    int closed = 0;
    SheetHeader header(QStringLiteral("Advisory checks"), QStringLiteral("Advice only"),
                       QStringLiteral("dialog-information"), [&closed] { ++closed; });
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(header.title());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->role(), QAccessible::Heading);
    EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("Advisory checks"));
    header.done()->click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(header.done()->shortcut(), QKeySequence(Qt::Key_Escape));
}

} // namespace
} // namespace pelorin::test
