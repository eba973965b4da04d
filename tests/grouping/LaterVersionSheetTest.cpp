// The sheets of tools that arrive later: each opens with its title and the one sentence, is a
// named dialog for assistive technology, and closes by Close or Escape without calling anything.

#include "Pelorin/ui/LocalSuggestionsView.h"
#include "Pelorin/ui/TaggingProposalView.h"

#include "tests/grouping/GroupingPlans.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;

// Opens each sheet twice, closes it once with its button and once with Escape, and checks what
// assistive technology is told, the labels and the dialog's result. The table holds functions that
// build a sheet, so each of the four runs gets a fresh one. The callbacks given to the
// constructors share one counter, which is read after the last run and must still be zero.
TEST(LaterVersionSheet, EachSheetNamesItsToolAndClosesWithoutCallingBack) {
    int calls = 0;
    // Takes arguments of any number and type, so one lambda fits callbacks of different
    // signatures.
    const auto counted = [&calls](auto&&...) { ++calls; };
    // Answers yes but counts the question too, so merely asking for permission would fail the
    // test.
    const auto allowed = [&calls] {
        ++calls;
        return true;
    };
    const std::pair<const char*, std::function<LaterVersionSheet*()>> sheets[] = {
        {"Local review assistant",
         [&] {
             return new LocalSuggestionsView(paragraphPlan(2), PDFInspection::emptyState(),
                                             PDFEdits(), idLabel(), allowed, counted);
         }},
        {"Propose tags",
         [&] {
             return new TaggingProposalView(SharedBytes(), PDFInspection::emptyState(), true,
                                            allowed, counted);
         }},
    };
    for (const auto& [title, make] : sheets) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(title) + (byKey ? " by Escape" : " by Close"));
            const std::unique_ptr<LaterVersionSheet> sheet(make());
            sheet->show();
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));

            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(sheet.get());
            EXPECT_EQ(spoken->role(), QAccessible::Dialog);
            EXPECT_EQ(spoken->text(QAccessible::Name), title);
            QStringList texts;
            for (const QLabel* label : sheet->findChildren<QLabel*>())
                texts << label->text();
            // Compares the whole list in order, so an additional label on the sheet would fail
            // here.
            EXPECT_EQ(texts,
                      (QStringList{title, "This tool arrives in a later version of Pelorin."}));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->closeButton())
                          ->text(QAccessible::Name),
                      "Close");

            if (byKey)
                QTest::keyClick(sheet.get(), Qt::Key_Escape);
            else
                sheet->closeButton()->click();
            EXPECT_TRUE(QTest::qWaitFor([&sheet] { return !sheet->isVisible(); }));
            EXPECT_EQ(sheet->result(), QDialog::Rejected);
        }
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace pelorin
