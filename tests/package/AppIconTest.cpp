// The window icon: the icon theme's where it has one, otherwise the PNGs the build renders into
// the staged hicolor folder.

#include "Pelorin/ui/shell/AppIcon.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace pelorin;

class AppIconTest : public ::testing::Test {
protected:
    void TearDown() override {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(themeName_);
    }

    static QString stagedHicolor() {
        return QString::fromStdString((test::stageFolder() / "share/icons/hicolor").string());
    }

private:
    QStringList searchPaths_ = QIcon::themeSearchPaths();
    QString themeName_ = QIcon::themeName();
};

TEST_F(AppIconTest, StagedFilesStandInWhereTheThemeLacksTheIcon) {
    QTemporaryDir noThemes;
    QIcon::setThemeSearchPaths({noThemes.path()});

    const QIcon icon = AppIcon::load(stagedHicolor());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side << " px";
    // The middle of the icon is the drawn page, not a transparent canvas.
    EXPECT_EQ(icon.pixmap(64, 64).toImage().pixelColor(32, 32).alpha(), 255);

    // Neither a theme nor files: no icon, and nothing else goes wrong.
    EXPECT_TRUE(AppIcon::load(noThemes.filePath(QStringLiteral("missing"))).isNull());
}

TEST_F(AppIconTest, TheThemesIconComesFirst) {
    QTemporaryDir themes;
    const QDir hicolor(themes.filePath(QStringLiteral("hicolor")));
    ASSERT_TRUE(hicolor.mkpath(QStringLiteral("48x48/apps")));
    QFile index(hicolor.filePath(QStringLiteral("index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                "[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(hicolor.filePath(QStringLiteral("48x48/apps/io.pelorin.Pelorin.png"))));
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    const QIcon icon = AppIcon::load(stagedHicolor());
    EXPECT_EQ(icon.pixmap(48, 48).toImage().pixelColor(24, 24), QColor(Qt::red));
}

} // namespace
