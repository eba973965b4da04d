// The two drafting sheets offscreen: opening, the keyboard walk, a run through the sheet, and
// closing during a run, which cancels it.

#include "Pelorin/ui/drafting/LocalSuggestionsView.h"
#include "Pelorin/ui/drafting/TaggingProposalView.h"
#include "Pelorin/ui/widgets/rows/WrappedRowList.h"
#include "tests/role_sheets/RoleRig.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

void showActive(QDialog& sheet) {
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
}

struct SuggestionsSheet {
    RoleRig rig;
    FakeEngine engine;
    RecordingAnnouncer announcer;
    std::unique_ptr<LocalSuggestionsView> sheet;

    void open() {
        sheet = std::make_unique<LocalSuggestionsView>(
            rig.plan, rig.inspection, PDFEdits{},
            [this](const StructureItem& item) { return rig.labels[item.id]; },
            [this] { return rig.editing; },
            [this](std::vector<StructureItem> next) { rig.applied.push_back(std::move(next)); },
            DraftingServices{engine, rig.model, rig.executor}, announcer);
        rig.drain();
        showActive(*sheet);
    }
};

TEST(LocalSuggestionsSheet, RunsSwitchesOnOneProposalAndAppliesIt) {
    SuggestionsSheet s;
    s.rig.add(3);
    s.rig.model.reply(roleAnswer({roleProposal("e1", "H1"), roleProposal("e2", "H2")}));
    s.open();
    LocalSuggestionsView& sheet = *s.sheet;
    EXPECT_FALSE(sheet.gateLine()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("suggestions.count"))->text(), "3 elements");
    ASSERT_TRUE(sheet.runButton()->isEnabled());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    expectTabReachesNamedControls(sheet);

    sheet.runButton()->click();
    EXPECT_TRUE(sheet.progress()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.cancelButton()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.scope()->isEnabled());
    s.rig.drain();
    EXPECT_FALSE(sheet.progress()->isVisibleTo(&sheet));
    ASSERT_EQ(sheet.switches().size(), 2U);
    EXPECT_EQ(sheet.switches()[0]->text(), "P to H1");
    EXPECT_FALSE(sheet.switches()[0]->isChecked());
    sheet.switches()[1]->click();
    EXPECT_EQ(sheet.applyButton()->text(), "Apply 1 reviewed suggestion");
    expectTabReachesNamedControls(sheet);

    sheet.applyButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_EQ(s.rig.applied.size(), 1U);
    EXPECT_EQ(find(s.rig.applied[0], "e2").role, "H2");
    EXPECT_EQ(find(s.rig.applied[0], "e1").role, "P");
}

TEST(LocalSuggestionsSheet, ClosedGateHidesTheRunButton) {
    SuggestionsSheet s;
    s.rig.add(1);
    s.rig.model.setAvailability(LanguageModelAvailability::notReady);
    s.open();
    EXPECT_TRUE(s.sheet->gateLine()->isVisibleTo(s.sheet.get()));
    EXPECT_EQ(s.sheet->gateLine()->text().toStdString(),
              *unavailableSentence(LanguageModelAvailability::notReady));
    EXPECT_FALSE(s.sheet->runButton()->isVisibleTo(s.sheet.get()));
}

TEST(LocalSuggestionsSheet, ClosingDuringARunCancelsIt) {
    SuggestionsSheet s;
    s.rig.add(3);
    s.rig.model.reply(roleAnswer({roleProposal("e1", "H1")}));
    s.open();
    s.sheet->runButton()->click();
    s.sheet->reject();
    EXPECT_FALSE(s.sheet->controller().running());
    s.rig.drain();
    EXPECT_TRUE(s.sheet->controller().proposals().empty());
    EXPECT_TRUE(s.rig.model.requests().empty()); // the waiting request saw its flag and stopped
}

struct ProposalSheet {
    FakeEngine engine;
    ScriptedLanguageModel model;
    ManualExecutor executor;
    RecordingAnnouncer announcer;
    PDFInspection inspection = untagged({contentItem("c1")});
    int accepted = 0;
    std::unique_ptr<TaggingProposalView> sheet;

    void open() {
        inspection.sha256 = engine.tagging.sourceSHA256 = "abc";
        engine.tagging.items = {element("doc", "Document"), element("p", "P", "doc", {"c1"})};
        TaggingNote note;
        note.confidence = "medium";
        note.reason = "Body text";
        engine.tagging.notes = {{"doc", note}, {"p", note}};
        engine.tagging.warnings = {"Small text on page 1."};
        sheet = std::make_unique<TaggingProposalView>(
            SharedBytes(byteView("%PDF")), inspection, true, [] { return true; },
            [this](Plan, std::map<std::string, TaggingNote>) { ++accepted; },
            DraftingServices{engine, model, executor}, announcer);
        showActive(*sheet);
    }
    void drain() {
        while (executor.runNext()) {
        }
        QCoreApplication::processEvents();
    }
};

TEST(TaggingProposalSheet, ProposesShowsTheElementsAndAcceptsOnce) {
    ProposalSheet s;
    s.open();
    TaggingProposalView& sheet = *s.sheet;
    EXPECT_EQ(sheet.proposeButton()->text(), "Propose tags");
    EXPECT_FALSE(sheet.acceptButton()->isEnabled());
    EXPECT_FALSE(sheet.cancelButton()->isVisibleTo(&sheet));
    expectTabReachesNamedControls(sheet);

    sheet.proposeButton()->click();
    EXPECT_TRUE(sheet.progressLabel()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.progressLabel()->text(), "Reading page layout on this computer\u2026");
    EXPECT_TRUE(sheet.cancelButton()->isVisibleTo(&sheet));
    s.drain();
    EXPECT_EQ(sheet.proposeButton()->text(), "Propose again");
    const QAbstractItemModel& rows = *sheet.elements()->model();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.index(1, 0).data().toString(), "Paragraph \u00b7 Medium confidence\nBody text")
        << rows.index(1, 0).data().toString().toStdString();
    EXPECT_EQ(sheet.warningLines().size(), 1U);
    expectTabReachesNamedControls(sheet);

    sheet.acceptButton()->click();
    EXPECT_EQ(s.accepted, 1);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

// An element's texts wrap at the list's width: a row is as wide as the list, and a narrower
// list gives it more lines.
TEST(TaggingProposalSheet, RowsWrapAtTheListsWidth) {
    ProposalSheet s;
    s.open();
    s.engine.tagging.notes["p"].reason =
        "A block of body text set apart from the heading above it by wider spacing, in the "
        "same font and size as the paragraphs that follow it on the page";
    TaggingProposalView& sheet = *s.sheet;
    sheet.proposeButton()->click();
    s.drain();
    QAbstractItemView* list = sheet.elements();
    const QModelIndex row = list->model()->index(1, 0);
    const auto hintAt = [&](int width) {
        list->setFixedWidth(width);
        QCoreApplication::processEvents();
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.widget = list;
        return list->itemDelegate()->sizeHint(option, row);
    };
    const QSize wide = hintAt(700);
    EXPECT_EQ(wide.width(), list->viewport()->width());
    const QSize narrow = hintAt(300);
    EXPECT_EQ(narrow.width(), list->viewport()->width());
    EXPECT_GT(narrow.height(), wide.height());
}

TEST(TaggingProposalSheet, CancelAndCloseEndTheRun) {
    ProposalSheet s;
    s.open();
    TaggingProposalView& sheet = *s.sheet;
    sheet.proposeButton()->click();
    sheet.cancelButton()->click();
    EXPECT_EQ(sheet.messageLine()->text(), "Cancelled. Your structure is unchanged.");
    EXPECT_EQ(sheet.proposeButton()->text(), "Propose tags");
    EXPECT_TRUE(sheet.messageLine()->isVisibleTo(&sheet));

    sheet.proposeButton()->click();
    sheet.reject();
    s.drain();
    EXPECT_FALSE(sheet.controller().proposal());
    EXPECT_EQ(s.accepted, 0);
}

} // namespace
} // namespace pelorin::test
