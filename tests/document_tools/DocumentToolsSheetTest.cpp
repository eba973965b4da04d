// The "Document tools" sheet offscreen: its six tabs over a fixture project, the two ways out
// (Escape keeps what was typed, closing the window discards it), "Show original page", the
// contrast result as typed, and the keyboard walk of each tab.

#include "Pelorin/ui/tools/DocumentTools.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "tests/document_tools/FakeToolsHost.h"
#include "tests/document_tools/ToolsProject.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using Tab = DocumentToolsModel::Tab;
using Calls = std::vector<std::string>;

class DocumentToolsSheet : public ::testing::Test {
protected:
    test::FakeToolsHost* host = nullptr;
    test::RecordingAnnouncer announcer;
    std::unique_ptr<QDialog> dialog;
    DocumentTools* sheet = nullptr;
    std::vector<ToolsNestedSheet> built;

    void show(bool project = true, const std::string& tab = "Text", bool transcript = true) {
        auto fake = std::make_unique<test::FakeToolsHost>();
        if (project)
            fake->open = test::toolsProject();
        if (project && !transcript)
            fake->open->transcript.reset();
        fake->toolsTab = tab;
        host = fake.get();
        dialog = std::make_unique<QDialog>();
        DocumentToolsSheets sheets;
        sheets.colors = [this](std::function<void()> close) -> QWidget* {
            built.push_back(ToolsNestedSheet::colors);
            auto* content = new QWidget;
            auto* done = new QPushButton(QStringLiteral("Close"), content);
            QObject::connect(done, &QPushButton::clicked, content, std::move(close));
            return content;
        };
        sheet = new DocumentTools(
            std::move(fake), std::move(sheets), announcer, [this] { dialog->reject(); },
            dialog.get());
        auto* layout = new QVBoxLayout(dialog.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet);
        dialog->resize(800, 640);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    template <class T> T* find(const char* name) const {
        T* found = sheet->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void type(const char* name, const QString& text) {
        QLineEdit* edit = find<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(DocumentToolsSheet, EveryTabBuildsAndIsReachedByKeyboard) {
    show();
    const Tab tabs[] = {Tab::text,       Tab::forms,    Tab::links,
                        Tab::navigation, Tab::contrast, Tab::standard};
    for (const Tab tab : tabs) {
        SCOPED_TRACE(static_cast<int>(tab));
        sheet->tabButton(tab)->click();
        EXPECT_TRUE(sheet->pane(tab)->isVisible());
        EXPECT_EQ(sheet->model().tab(), tab);
        // The picker is one stop (the chosen segment; arrows move between segments).
        test::expectTabReachesNamedControls(*sheet->pane(tab));
    }
    EXPECT_FALSE(sheet->busyRow()->isVisible());
    // Assistive technology toggles a segment rather than clicking it.
    sheet->tabButton(Tab::links)->toggle();
    EXPECT_EQ(sheet->model().tab(), Tab::links);
    EXPECT_TRUE(sheet->pane(Tab::links)->isVisible());
}

TEST_F(DocumentToolsSheet, OpensAtTheRequestedTabAndShowsNoContentWithoutAProject) {
    show(true, "Standard");
    EXPECT_TRUE(sheet->tabButton(Tab::standard)->isChecked());
    EXPECT_EQ(host->toolsTab, "Text");
    EXPECT_EQ(find<QLabel>("standard.version")->text(),
              "This file uses PDF 1.7. Independent validation will use PDF/UA-1. The app does "
              "not convert between PDF 1.x and PDF 2.x.");

    show(false, "Forms");
    EXPECT_FALSE(sheet->content()->isVisible());
    host->working = true;
    host->stageText = "Reading page 1 of 2 on this computer…";
    host->noticeText = "Text correction saved.";
    host->notify();
    EXPECT_TRUE(sheet->busyRow()->isVisible());
    EXPECT_EQ(sheet->noticeLine()->text(), "Text correction saved.");
    sheet->header()->done()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(host->calls.empty());
}

// Return in a link's description applies it and keeps the sheet open for the next link; the
// sheet's buttons never take it. Return in an empty box says what is missing.
TEST_F(DocumentToolsSheet, ReturnInALinksDescriptionAppliesItAndTheSheetStays) {
    show(true, "Links");
    auto* label = find<QLineEdit>("links.label");
    label->selectAll();
    QTest::keyClick(label, Qt::Key_Backspace);
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(announcer.said.value(0),
              "Type a description of where this link leads, then press Return.");
    type("links.label", QStringLiteral("Write to us"));
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_EQ(host->calls, (Calls{"labels links l1 Write to us"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DocumentToolsSheet, EscapeKeepsTypedValuesClosingTheWindowDiscardsThem) {
    const auto typeAll = [this] {
        sheet->tabButton(Tab::forms)->click();
        type("forms.label", QStringLiteral("Given name"));
        sheet->tabButton(Tab::links)->click();
        type("links.label", QStringLiteral("Write to us"));
        sheet->tabButton(Tab::text)->click();
        QPlainTextEdit* editor = find<QPlainTextEdit>("text.editor");
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Corrected"));
    };
    show();
    typeAll();
    // Escape while typing in the page text, where the editor passes the key on.
    QTest::keyClick(find<QPlainTextEdit>("text.editor"), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog->isVisible(); }));
    EXPECT_EQ(host->calls, (Calls{"labels forms a Given name", "labels links l1 Write to us",
                                  "text 1 Corrected"}));

    // Escape anywhere else presses Done (a button's shortcut clicks it a moment later).
    show();
    typeAll();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog->isVisible(); }));
    EXPECT_EQ(host->calls.size(), 3u);

    show();
    typeAll();
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(host->calls.empty());

    show();
    typeAll();
    find<QPushButton>("text.original")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(host->shownPage, 1);
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(DocumentToolsSheet, PickingAnotherFieldKeepsTheTypedLabelAndLoadsTheNext) {
    show(true, "Forms");
    type("forms.label", QStringLiteral("Given name"));
    EXPECT_TRUE(find<QPushButton>("forms.apply")->isEnabled());
    QComboBox* fields = find<QComboBox>("forms.field");
    EXPECT_EQ(fields->itemText(0), "first · Text field");
    fields->setCurrentIndex(2);
    emit fields->activated(2);
    EXPECT_EQ(host->calls, (Calls{"labels forms a Given name"}));
    EXPECT_EQ(find<QLineEdit>("forms.label")->text(), "Agree");
    EXPECT_EQ(find<QLabel>("forms.issue")->isVisible(), true);
    QComboBox* states = find<QComboBox>("forms.state");
    EXPECT_EQ(states->count(), 3);
    EXPECT_EQ(states->itemText(1), "Off (no selection)");
    QPushButton* repair = find<QPushButton>("forms.repair");
    EXPECT_FALSE(repair->isEnabled());
    emit states->activated(2);
    EXPECT_TRUE(repair->isEnabled());
    repair->click();
    EXPECT_EQ(host->calls.back(), "state c Yes");
}

TEST_F(DocumentToolsSheet, ContrastFollowsTheTypedColors) {
    show(true, "Contrast");
    EXPECT_EQ(find<QLabel>("contrast.ratio")->text(), "15.42 : 1");
    type("contrast.foreground", QStringLiteral("777777"));
    type("contrast.background", QStringLiteral("#ffffff"));
    EXPECT_EQ(find<QLabel>("contrast.ratio")->text(), "4.48 : 1");
    EXPECT_TRUE(find<QLabel>("contrast.normal")->text().endsWith("needs more contrast"));
    EXPECT_TRUE(find<QLabel>("contrast.large")->text().endsWith("meet 3:1"));
    type("contrast.foreground", QStringLiteral("FFF"));
    EXPECT_TRUE(find<QLabel>("contrast.invalid")->isVisible());
    EXPECT_FALSE(find<QLabel>("contrast.ratio")->isVisible());

    find<QPushButton>("contrast.fix")->click();
    EXPECT_EQ(built, (std::vector<ToolsNestedSheet>{ToolsNestedSheet::colors}));
    ASSERT_NE(sheet->presented(ToolsNestedSheet::colors), nullptr);
    EXPECT_TRUE(sheet->presented(ToolsNestedSheet::colors)->isVisible());
    sheet->presented(ToolsNestedSheet::colors)->reject();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DocumentToolsSheet, AShortTabKeepsItsRowsTogetherAboveTheFreeSpace) {
    // Without a transcript the text tab is three rows, far shorter than the forms tab.
    show(true, "Text", false);
    QLabel* heading = nullptr;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        if (label->text() == "Text recognition" && label->isVisible())
            heading = label;
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->geometry().top(), 0);
    EXPECT_EQ(heading->height(), heading->sizeHint().height());
}

} // namespace
} // namespace pelorin
