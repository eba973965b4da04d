// The windows are built and driven offscreen, inside one QApplication, on one screen of a
// common laptop size (1440 by 900) so that window sizing is tested against a known screen.

#ifdef PELORIN_TEST_INTERFACE
#include "Pelorin/ui/widgets/pickers/PickerAccessible.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const QString screenFile = QDir::temp().filePath(
        QStringLiteral("pelorin-ui-screen-%1.json").arg(QCoreApplication::applicationPid()));
    {
        QFile file(screenFile);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1440,)"
                   R"( "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile).toLocal8Bit());
    int result = 0;
    {
        QApplication application(argc, argv);
#ifdef PELORIN_TEST_INTERFACE
        // As the application does at its start.
        pelorin::installPickerAccessibility();
#endif
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    QFile::remove(screenFile);
    return result;
}
