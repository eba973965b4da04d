// Closing a sheet, a sheet over a sheet, or an alert gives the keyboard back to the control under
// it, or, when that control has gone, to the first control of its closest container still shown.

#include "Pelorin/ui/widgets/sheets/SheetFocus.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// A window-modal dialog over `parent` with one button, opened as the sheets are.
QDialog* openSheet(QWidget& parent) {
    auto* sheet = new QDialog(&parent);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(new QPushButton(QStringLiteral("Inside"), sheet));
    sheet->open();
    return sheet;
}

class SheetFocusTest : public ::testing::Test {
protected:
    QWidget window;
    QWidget* group = new QWidget(&window);
    QLineEdit* first = new QLineEdit(group);
    QPushButton* second = new QPushButton(QStringLiteral("Second"), group);

    SheetFocusTest() {
        SheetFocus::watchApplication();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QPushButton(QStringLiteral("Before"), &window));
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(first);
        inner->addWidget(second);
        layout->addWidget(group);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Closes `dialog` and waits for the window under it to be the active window again (a
    // window counts as active while a sheet of its own is, so waiting for that is no wait).
    void close(QDialog* dialog) {
        dialog->reject();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    }
};

TEST_F(SheetFocusTest, TheOpenerGetsTheKeyboardBackFromASheetASheetOverItAndAnAlert) {
    second->setFocus();
    QDialog* sheet = openSheet(window);
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QWidget* inside = sheet->findChild<QPushButton*>();
    inside->setFocus();
    QDialog* nested = openSheet(*sheet);
    QApplication::setActiveWindow(nested);
    ASSERT_TRUE(QTest::qWaitForWindowActive(nested));
    nested->reject();
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return QApplication::activeWindow() == sheet; }));
    EXPECT_EQ(QApplication::focusWidget(), inside) << "the sheet's own control, over the window";
    close(sheet);
    EXPECT_EQ(QApplication::focusWidget(), second);

    first->setFocus();
    auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelorin"),
                                  QStringLiteral("Something failed."), QMessageBox::Ok, &window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    QApplication::setActiveWindow(alert);
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert));
    close(alert);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(SheetFocusTest, AGoneOpenerLeavesTheKeyboardInItsClosestContainer) {
    second->setFocus();
    QDialog* sheet = openSheet(window);
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    delete second; // rebuilt while the sheet was open
    close(sheet);
    EXPECT_EQ(QApplication::focusWidget(), first);

    first->setFocus();
    sheet = openSheet(window);
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    group->hide();
    close(sheet);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &window);
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
}

} // namespace
} // namespace pelorin
