// The offer of typed edits kept from an interrupted run: its rows, its three choices and how the
// main window presents and closes it.

#include "Pelorin/ui/projects/RecoveryOfferSheet.h"
#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace pelorin::test {
namespace {

const QString markerKey = QString::fromLatin1(DocumentModel::typedRecoveryKey);
constexpr const char* restoredNotice =
    "Typed edits restored to the Inspector. Choose Apply to draft to use them.";

TypedEditRecovery typed() {
    TypedEditRecovery recovery;
    recovery.title = "Annual report";
    recovery.alt = "Bar chart of sales";
    recovery.savedAt = Date(800'000'100);
    return recovery;
}

// An Inspector draft that offers fixed rows and remembers what it restored.
class RecordingDraft final : public RecoveryDraft {
public:
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<TypedEditRecovery> restored;

    std::vector<std::pair<std::string, std::string>>
    recoveryChanges(const TypedEditRecovery&, const DocumentModel&) const override {
        return rows;
    }
    void restore(const TypedEditRecovery& offer, DocumentModel&) override {
        restored.push_back(offer);
    }
};

class RecoveryOffer : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    ContentView view{model, agents};
    LocalProject project = currentProject();

    RecoveryOffer() {
        agents.setEditor(&model);
        view.setGeometry(100, 50, 1000, 700);
        view.show();
        project.typedRecovery = typed();
    }

    // Opens the project with its kept edits and the marker naming it, as after a crash.
    void openInterrupted() {
        preferences.setValue(markerKey, QString::fromStdString(project.id.text()));
        openStored(project);
        model.setShowInspector(false);
        model.setRecoveryOffer(project.typedRecovery);
    }
    QDialog* sheet() const { return view.sheets().current(); }
    RecoveryOfferSheet* offerSheet() const {
        return sheet() ? sheet()->findChild<RecoveryOfferSheet*>() : nullptr;
    }
};

TEST_F(RecoveryOffer, TheWindowPresentsTheOfferForTheModelsItem) {
    openInterrupted();
    ASSERT_NE(offerSheet(), nullptr);
    EXPECT_EQ(sheet()->objectName(), "sheet.recovery-offer");
    EXPECT_TRUE(offerSheet()->restoreButton()->isDefault());
    EXPECT_FALSE(offerSheet()->discardButton()->isDefault());
    EXPECT_FALSE(offerSheet()->laterButton()->isDefault());
    const QStringList texts = [this] {
        QStringList all;
        for (const QLabel* label : offerSheet()->findChildren<QLabel*>())
            all.append(label->text());
        return all;
    }();
    EXPECT_TRUE(texts.contains("Restore typed edits?"));
    EXPECT_TRUE(texts.contains(RecoveryOfferSheet::explanation(typed().savedAt)));
}

TEST_F(RecoveryOffer, EachChoiceClosesTheSheetWithItsEffectOnTheModel) {
    struct Choice {
        const char* name;
        std::function<void(RecoveryOfferSheet&, QDialog&)> press;
        bool keptEditsStay;
        bool noticeAndInspector;
    };
    const std::vector<Choice> choices{
        {"Discard", [](RecoveryOfferSheet& s, QDialog&) { s.discardButton()->click(); }, false,
         false},
        {"Decide later", [](RecoveryOfferSheet& s, QDialog&) { s.laterButton()->click(); }, true,
         false},
        {"Escape", [](RecoveryOfferSheet&, QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
         true, false},
        {"Restore to Inspector",
         [](RecoveryOfferSheet& s, QDialog&) { s.restoreButton()->click(); }, true, true},
        {"Return", [](RecoveryOfferSheet&, QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); },
         true, true},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        openInterrupted();
        settle();
        store.saves.clear();
        model.setNotice(std::nullopt);
        const auto revision = model.project()->revision;
        const Date modified = model.project()->modifiedAt;
        ASSERT_NE(offerSheet(), nullptr);
        sheet()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
        choice.press(*offerSheet(), *sheet());
        // A key shortcut presses its button the way a click looks: a moment later.
        EXPECT_TRUE(QTest::qWaitFor([this] { return sheet() == nullptr; })) << "the sheet closed";
        settle();

        EXPECT_EQ(model.recoveryOffer(), std::nullopt);
        EXPECT_EQ(model.project()->typedRecovery.has_value(), choice.keptEditsStay);
        EXPECT_EQ(preferences.value(markerKey).has_value(), choice.keptEditsStay);
        EXPECT_EQ(model.project()->revision, revision);
        EXPECT_EQ(model.project()->modifiedAt, modified);
        EXPECT_EQ(store.saves.empty(), choice.keptEditsStay) << "only discarding saves";
        EXPECT_EQ(model.showInspector(), choice.noticeAndInspector);
        EXPECT_EQ(model.notice(), choice.noticeAndInspector
                                      ? std::optional<std::string>(restoredNotice)
                                      : std::nullopt);
    }
}

TEST_F(RecoveryOffer, RowsComeFromTheDraftAndRestoringHandsItTheOffer) {
    openStored(project);
    RecordingDraft draft;
    draft.rows = {{"Title", "Annual report"}, {"Alternative text", "Bar chart of sales"}};
    model.setRecoveryOffer(typed());
    RecoveryOfferSheet offer(model, draft, typed());
    for (const auto& [field, value] : draft.rows) {
        bool shown = false;
        for (const QLabel* label : offer.findChildren<QLabel*>())
            shown = shown || label->text() == QString::fromStdString(value);
        EXPECT_TRUE(shown) << value;
    }
    offer.restoreButton()->click();
    ASSERT_EQ(draft.restored.size(), 1u);
    EXPECT_EQ(draft.restored.front(), typed());
    EXPECT_EQ(model.project()->typedRecovery, typed())
        << "restoring keeps the edits in the project";
}

} // namespace
} // namespace pelorin::test
