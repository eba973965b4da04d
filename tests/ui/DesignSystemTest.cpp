#include "Pelorin/ui/panels/Wordmark.h"
#include "Pelorin/ui/settings/Appearance.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/BoundaryStyle.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "Pelorin/ui/widgets/MeasuredColumn.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetFit.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "core/checks/Contrast.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/support/AccessibleReading.h"
#include "tests/ui/UiDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace pelorin::test {
namespace {

// Every colour of text with every background it is drawn on.
struct TextOn {
    const char* name;
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

constexpr TextOn textStyles[] = {
    {"labels", QPalette::WindowText, QPalette::Window},
    {"labels in bars", QPalette::WindowText, QPalette::Button},
    {"text in fields and lists", QPalette::Text, QPalette::Base},
    {"text in alternate rows", QPalette::Text, QPalette::AlternateBase},
    {"buttons", QPalette::ButtonText, QPalette::Button},
    {"secondary text", QPalette::PlaceholderText, QPalette::Window},
    {"secondary text on cards", QPalette::PlaceholderText, QPalette::Base},
    {"secondary text in bars", QPalette::PlaceholderText, QPalette::Button},
    {"links", QPalette::Link, QPalette::Base},
    {"links on the window", QPalette::Link, QPalette::Window},
    {"selected text", QPalette::HighlightedText, QPalette::Highlight},
    {"tooltips", QPalette::ToolTipText, QPalette::ToolTipBase},
};

// The contrast of text of `role` over `background` as the screen shows it, translucent colours
// mixed with the background first.
double contrastOf(const QPalette& palette, const TextOn& style) {
    const QColor back = palette.color(QPalette::Active, style.background);
    const QColor front = palette.color(QPalette::Active, style.text);
    const double alpha = front.alphaF();
    const QColor shown =
        QColor::fromRgbF(static_cast<float>(front.redF() * alpha + back.redF() * (1 - alpha)),
                         static_cast<float>(front.greenF() * alpha + back.greenF() * (1 - alpha)),
                         static_cast<float>(front.blueF() * alpha + back.blueF() * (1 - alpha)));
    return Contrast::ratio(shown.name().toStdString(), back.name().toStdString()).value_or(0);
}

// A dark desktop whose secondary text is a translucent grey.
QPalette dimDarkDesktop() {
    QPalette palette(QColor(0x31, 0x36, 0x3B), QColor(0x2A, 0x2E, 0x32));
    palette.setColor(QPalette::Base, QColor(0x1B, 0x1E, 0x20));
    palette.setColor(QPalette::WindowText, QColor(0xFC, 0xFC, 0xFC));
    palette.setColor(QPalette::Text, QColor(0xFC, 0xFC, 0xFC));
    palette.setColor(QPalette::PlaceholderText, QColor(0xFC, 0xFC, 0xFC, 0x50));
    palette.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    palette.setColor(QPalette::HighlightedText, QColor(0xFC, 0xFC, 0xFC));
    palette.setColor(QPalette::Link, QColor(0x1D, 0x99, 0xF3));
    return palette;
}

TEST(Brand, EveryTextStyleIsLegibleInEveryAppearance) {
    MemoryPreferencesBackend backend;
    Preferences preferences(backend);
    FixedSystemMotion system;
    const Appearance appearance(preferences, system);
    const auto installed = [&](const char* stored) {
        preferences.setValue(Appearance::appearanceKey, QString::fromLatin1(stored));
        return QApplication::palette();
    };
    const std::pair<const char*, QPalette> palettes[] = {
        {"automatic", installed("system")},
        {"light", installed("light")},
        {"dark", installed("dark")},
        {"automatic over Qt's own palette",
         Brand::legible(
             std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette())},
        {"automatic over a dim dark desktop", Brand::legible(dimDarkDesktop())},
    };
    preferences.setValue(Appearance::appearanceKey, QStringLiteral("system"));
    for (const auto& [appearanceName, palette] : palettes)
        for (const TextOn& style : textStyles)
            EXPECT_GE(contrastOf(palette, style), Brand::textContrast)
                << style.name << " in the " << appearanceName << " appearance";

    // The desktop's colours stay wherever they are legible already.
    const QPalette dim = dimDarkDesktop();
    for (const QPalette::ColorRole kept : {QPalette::Text, QPalette::WindowText, QPalette::Base})
        EXPECT_EQ(Brand::legible(dim).color(kept), dim.color(kept)) << kept;
}

double ratioOf(const QColor& front, const QColor& back) {
    return Contrast::ratio(front.name().toStdString(), back.name().toStdString()).value_or(0);
}

// One control drawn on the window of an appearance, and where its boundary lies.
struct DrawnControl {
    const char* name;
    std::function<QWidget*(QWidget& window)> make;
    // The rectangle whose edge is the control's boundary, in the control's coordinates.
    std::function<QRect(QWidget& control)> outline = [](QWidget& control) {
        return control.rect();
    };
};

// WCAG 1.4.11: what identifies a control reaches 3:1 against the colours next to it. The colour
// reaches it against the window, the fields' base and the buttons' colour of every appearance,
// and each kind of control drawn on the window shows it on its left edge: an unchecked check
// box, an empty text field, a picker, a stepper, a text area, a button and an accented button.
TEST(Brand, EveryControlsBoundaryReachesThreeToOneInEveryAppearance) {
    const std::pair<const char*, QPalette> palettes[] = {
        {"light", Brand::palette(false)},
        {"dark", Brand::palette(true)},
        {"automatic over Qt's own palette",
         Brand::legible(
             std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette())},
        {"automatic over a dim dark desktop", Brand::legible(dimDarkDesktop())},
    };
    const std::vector<DrawnControl> controls = {
        {"check box",
         [](QWidget& window) { return new QCheckBox(QStringLiteral("Keep"), &window); },
         [](QWidget& control) {
             QStyleOptionButton option;
             option.initFrom(&control);
             return control.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option,
                                                    &control);
         }},
        {"text field", [](QWidget& window) { return new QLineEdit(&window); }},
        {"picker",
         [](QWidget& window) {
             auto* picker = new QComboBox(&window);
             picker->addItems({QStringLiteral("Pass"), QStringLiteral("Fail")});
             return picker;
         }},
        {"stepper", [](QWidget& window) { return new QSpinBox(&window); }},
        {"text area", [](QWidget& window) { return new QPlainTextEdit(&window); }},
        {"button", [](QWidget& window) { return new QPushButton(QStringLiteral("Add"), &window); }},
        {"accented button",
         [](QWidget& window) {
             auto* button = new QPushButton(QStringLiteral("Save"), &window);
             AccentStyle::apply(*button);
             return button;
         },
         [](QWidget& control) { return control.rect().adjusted(4, 4, -4, -4); }},
        {"tab pane",
         [](QWidget& window) {
             auto* tabs = new QTabWidget(&window);
             tabs->addTab(new QWidget, QStringLiteral("Appearance"));
             return tabs;
         },
         [](QWidget& control) {
             const int top = static_cast<QTabWidget&>(control).tabBar()->geometry().bottom() + 1;
             return QRect(0, top, control.width(), control.height() - top);
         }},
    };
    BoundaryStyle style;
    for (const auto& [appearanceName, palette] : palettes) {
        SCOPED_TRACE(appearanceName);
        const QColor boundary = Brand::boundary(palette);
        for (const QPalette::ColorRole next : {QPalette::Window, QPalette::Base, QPalette::Button})
            EXPECT_GE(ratioOf(boundary, palette.color(next)), Brand::boundaryContrast) << next;

        QWidget window;
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(240, 60);
        for (const DrawnControl& control : controls) {
            SCOPED_TRACE(control.name);
            QWidget* drawn = control.make(window);
            // As the application draws them: its style, or the accent's where a sheet sets it.
            if (!qobject_cast<AccentStyle*>(drawn->style()))
                drawn->setStyle(&style);
            drawn->setGeometry(20, 10, 160, 40);
            const QImage image = window.grab().toImage();
            const QRect outline = control.outline(*drawn).translated(drawn->pos());
            const QColor edge = image.pixelColor(outline.left(), outline.center().y());
            EXPECT_GE(ratioOf(edge, palette.color(QPalette::Window)), Brand::boundaryContrast)
                << edge.name().toStdString() << " on "
                << palette.color(QPalette::Window).name().toStdString();
            delete drawn;
        }
    }
}

// A tab is outlined like every control, and the chosen one stands out from the others by 3:1 in
// every appearance: Fusion tells them apart by a shade only.
TEST(Brand, TabsShowTheirBoundaryAndTheChosenOneStandsOut) {
    BoundaryStyle style;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette palette = Brand::palette(dark);
        QTabWidget tabs;
        tabs.setPalette(palette);
        tabs.setStyle(&style);
        tabs.tabBar()->setStyle(&style);
        tabs.addTab(new QWidget, QStringLiteral("Appearance"));
        tabs.addTab(new QWidget, QStringLiteral("Privacy"));
        tabs.resize(320, 120);
        tabs.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
        const QImage image = tabs.grab().toImage();
        const QPoint bar = tabs.tabBar()->pos();
        const QRect chosen = tabs.tabBar()->tabRect(0).translated(bar);
        const QRect other = tabs.tabBar()->tabRect(1).translated(bar);
        const QColor mark = image.pixelColor(chosen.center().x(), chosen.top() + 1);
        const QColor plain = image.pixelColor(other.center().x(), chosen.top() + 1);
        EXPECT_GE(ratioOf(mark, plain), Brand::boundaryContrast)
            << mark.name().toStdString() << " against " << plain.name().toStdString();
        // The chosen tab is drawn last, over the edge it shares with the next one.
        const QColor edge = image.pixelColor(other.right(), other.center().y());
        EXPECT_GE(ratioOf(edge, palette.color(QPalette::Window)), Brand::boundaryContrast)
            << edge.name().toStdString();
    }
}

// WCAG 1.4.11 and 2.4.7: the ring that shows keyboard focus on a tab, or on a check box's text,
// reaches 3:1 against what lies on either side of it, in the light and the dark appearance.
// Fusion draws it in the highlight at a third of its strength (1.5:1 on a light tab, 1.1:1 on a
// dark one). The ring is where the focused control differs from the same control without focus,
// met first from the control's left edge along its middle.
TEST(Brand, TheKeyboardFocusRingReachesThreeToOneInEveryAppearance) {
    const std::vector<DrawnControl> controls = {
        {"tab",
         [](QWidget& window) {
             auto* tabs = new QTabWidget(&window);
             tabs->addTab(new QWidget, QStringLiteral("Appearance"));
             tabs->addTab(new QWidget, QStringLiteral("Privacy"));
             return tabs;
         },
         [](QWidget& control) {
             QTabBar* bar = static_cast<QTabWidget&>(control).tabBar();
             return bar->tabRect(0).translated(bar->pos());
         }},
        {"check box",
         [](QWidget& window) {
             return new QCheckBox(QStringLiteral("Reduce animations"), &window);
         },
         [](QWidget& control) {
             QStyleOptionButton option;
             option.initFrom(&control);
             option.text = static_cast<QCheckBox&>(control).text();
             return control.style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option,
                                                    &control);
         }},
    };
    BoundaryStyle style;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        for (const DrawnControl& control : controls) {
            SCOPED_TRACE(control.name);
            QWidget window;
            window.setPalette(Brand::palette(dark));
            window.setAutoFillBackground(true);
            window.resize(320, 120);
            QWidget* drawn = control.make(window);
            drawn->setStyle(&style);
            for (QWidget* part : drawn->findChildren<QWidget*>())
                part->setStyle(&style);
            drawn->setGeometry(20, 10, 280, 100);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QWidget* focused = drawn->focusProxy() ? drawn->focusProxy() : drawn;
            const QImage plain = window.grab().toImage();
            window.setAttribute(Qt::WA_KeyboardFocusChange);
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused->hasFocus());
            const QImage ringed = window.grab().toImage();

            const QRect outline = control.outline(*drawn).translated(drawn->pos());
            const int y = outline.center().y();
            int x = outline.left();
            while (x < outline.right() && plain.pixel(x, y) == ringed.pixel(x, y))
                ++x;
            ASSERT_LT(x, outline.right()) << "no ring drawn";
            const QColor ring = ringed.pixelColor(x + 1, y);
            for (const int beside : {x - 1, x + BoundaryStyle::focusRingWidth + 1}) {
                const QColor next = plain.pixelColor(beside, y);
                EXPECT_GE(ratioOf(ring, next), Brand::boundaryContrast)
                    << ring.name().toStdString() << " beside " << next.name().toStdString();
            }
        }
    }
}

// A disclosure group's arrow is read as a button that expands, and says whether it has.
TEST(DisclosureGroup, ItsArrowSaysWhetherTheGroupIsExpanded) {
    DisclosureGroup group(QStringLiteral("Figures"), QStringLiteral("3 need a description"),
                          std::nullopt);
    expectDisclosure(group.toggle(), "Figures");
    group.toggle().click();
    EXPECT_TRUE(group.expanded());
    expectDisclosure(group.toggle(), "Figures");
}

// The most opaque pixel of an icon drawn at 16 points: its colour, or nothing when it is blank.
std::optional<QColor> inkOf(const QPixmap& drawn) {
    const QImage image = drawn.toImage().convertToFormat(QImage::Format_ARGB32);
    std::optional<QColor> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 0 && (!ink || pixel.alpha() > ink->alpha()))
                ink = pixel;
        }
    return ink;
}

// The same colour, but for the rounding of blending a stroke's edge.
bool near(const QColor& drawn, const QColor& wanted) {
    return std::abs(drawn.red() - wanted.red()) <= 2 &&
           std::abs(drawn.green() - wanted.green()) <= 2 &&
           std::abs(drawn.blue() - wanted.blue()) <= 2;
}

TEST(Symbol, ShippedSymbolsTakeTheTextColourOfEachAppearanceAndNoneIsBlank) {
    MemoryPreferencesBackend backend;
    Preferences preferences(backend);
    FixedSystemMotion system;
    const Appearance appearance(preferences, system);
    const QStringList shipped = QDir(QStringLiteral(":/symbols")).entryList();
    ASSERT_FALSE(shipped.isEmpty());
    for (const char* stored : {"light", "dark", "system"}) {
        preferences.setValue(Appearance::appearanceKey, QString::fromLatin1(stored));
        const QPalette palette = QApplication::palette();
        for (const QString& file : shipped) {
            const QString name = QFileInfo(file).completeBaseName();
            const std::optional<QColor> ink =
                inkOf(symbol(name, QStyle::SP_FileIcon).pixmap(16, 16));
            ASSERT_TRUE(ink) << name.toStdString() << " is blank";
            EXPECT_TRUE(near(*ink, palette.color(QPalette::ButtonText)))
                << name.toStdString() << " in " << stored;
        }
        const std::optional<QColor> tinted =
            inkOf(symbol(QStringLiteral("document-properties"), QStyle::SP_FileIcon, Brand::accent)
                      .pixmap(16, 16));
        ASSERT_TRUE(tinted);
        EXPECT_TRUE(near(*tinted, Brand::accent.in(Brand::isDark(palette)))) << stored;
    }
    // A name nobody ships or themes falls back to the style's picture.
    EXPECT_TRUE(
        inkOf(symbol(QStringLiteral("no-such-symbol"), QStyle::SP_FileIcon).pixmap(16, 16)));
    const SheetHeader header(QStringLiteral("Checks"), QString(), QStringLiteral("no-such-symbol"),
                             [] {});
    const auto* shown = header.findChild<QLabel*>(QStringLiteral("sheet.symbol"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(inkOf(shown->pixmap())) << "the sheet header's symbol is never blank";
}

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

TEST(SheetFit, CentresAWindowOverItsHostWithinTheScreen) {
    struct Case {
        const char* name;
        QRect host;
        QSize size;
        QPoint expected;
    };
    const QRect screen(0, 30, 1440, 870);
    const Case cases[] = {
        {"over the host's middle", {100, 100, 1000, 700}, {560, 460}, {319, 219}},
        {"a host in the top left corner", {-300, -200, 800, 600}, {560, 460}, {0, 30}},
        {"a host off the right and bottom edges", {1200, 700, 800, 600}, {560, 460}, {880, 440}},
        {"larger than the screen", {100, 100, 1000, 700}, {1600, 1000}, {0, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetFit::centred(c.host, c.size, screen), c.expected) << c.name;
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

TEST(FittedSheet, CtrlWClosesTheSheetAsItsCloseButtonDoes) {
    QWidget host;
    host.setGeometry(100, 50, 1000, 800);
    host.show();
    auto* sheet = new QDialog(&host);
    sheet->setWindowModality(Qt::WindowModal);
    new FittedSheet(*sheet, new QPushButton(QStringLiteral("Done")), QSize(400, 300));
    int closes = 0;
    QObject::connect(sheet, &QDialog::rejected, [&closes] { ++closes; });
    sheet->open();
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(sheet, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(host.isVisible());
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

// A column that remembers its heights answers anew once what it holds changes: a longer text,
// a block that goes, a block that is hidden.
TEST(MeasuredColumn, HeightsFollowWhatTheColumnHolds) {
    QWidget holder;
    auto* column = new MeasuredColumn(&holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = new QLabel(QStringLiteral("One short line"), &holder);
    first->setWordWrap(true);
    auto* second = new QLabel(QStringLiteral("Another line"), &holder);
    second->setWordWrap(true);
    column->addWidget(first);
    column->addWidget(second);
    holder.resize(200, 400);
    holder.show();

    const int before = column->heightForWidth(200);
    EXPECT_EQ(column->heightForWidth(200), before);
    EXPECT_GT(column->minimumHeightForWidth(200), 0);
    first->setText(
        QString(QStringLiteral("A much longer text that wraps onto several lines. ")).repeated(6));
    const int longer = column->heightForWidth(200);
    EXPECT_GT(longer, before) << "a longer text makes the column taller";
    EXPECT_GT(column->heightForWidth(80), longer) << "a narrower column is taller";
    second->hide();
    EXPECT_LT(column->heightForWidth(200), longer) << "a hidden block takes no room";
    second->show();
    delete first;
    const int alone = column->heightForWidth(200);
    EXPECT_GT(alone, 0);
    EXPECT_LT(alone, before) << "a block that goes takes no room";
}

TEST(Appearance, ModeAndReducedMotionFollowThePreferences) {
    MemoryPreferencesBackend backend;
    Preferences preferences(backend);
    FixedSystemMotion system;
    // Qt's own style here is Fusion; a run before this one may have outlined it already.
    ASSERT_TRUE(QApplication::style()->name() == QLatin1String("fusion") ||
                qobject_cast<const BoundaryStyle*>(QApplication::style()));
    Appearance appearance(preferences, system);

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
            preferences.setValue(Appearance::appearanceKey, *c.stored);
        else
            preferences.remove(Appearance::appearanceKey);
        EXPECT_EQ(appearance.mode(), c.mode) << c.stored.value_or("absent").toStdString();
    }
    EXPECT_TRUE(appearance.dark());
    // Fusion, with every control's boundary at 3:1, in the chosen appearances and over the
    // desktop's own Fusion.
    EXPECT_NE(qobject_cast<const BoundaryStyle*>(QApplication::style()), nullptr);
    EXPECT_TRUE(Brand::isDark(QApplication::palette()));
    preferences.setValue(Appearance::appearanceKey, QStringLiteral("system"));
    EXPECT_NE(qobject_cast<const BoundaryStyle*>(QApplication::style()), nullptr);

    struct Motion {
        bool system;
        bool preference;
        bool reduced;
    };
    for (const Motion m : {Motion{false, false, false}, Motion{true, false, true},
                           Motion{false, true, true}, Motion{true, true, true}}) {
        system.reduce = m.system;
        preferences.setValue(Appearance::reduceAnimationsKey, m.preference);
        const Appearance started(preferences, system);
        EXPECT_EQ(started.reducedAppMotion(), m.reduced) << m.system << m.preference;
        EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), !m.reduced);
    }
    preferences.remove(Appearance::reduceAnimationsKey);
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
