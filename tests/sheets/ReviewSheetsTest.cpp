// The review checklist and statement sheets over the open document model: they open with and
// without evidence, record through the model, show the document's error in the review alert, nest
// the statement sheet, and keep typed wording when closing cannot save it.

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/review/DocumentReviewHost.h"
#include "Pelorin/ui/review/ReviewWorkspace.h"
#include "Pelorin/ui/review/StatementWorkspace.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "core/base/Hashing.h"
#include "core/evidence/ReviewCatalog.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AccessibleReading.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::test {
namespace {

constexpr const char* reviewedOutput = "%PDF-1.7 reviewed output";

class ReviewSheetsTest : public ModelFixture {
protected:
    RecordingAnnouncer announcer;
    int closed = 0;
    test::AgentDoubles agentDoubles;
    std::unique_ptr<AgentController> agents;
    std::unique_ptr<ContentView> view;

    // Opens a project whose stored checked output matches its evidence; `prepare` adds to the
    // evidence of that output.
    void openReviewed(const std::function<void(ValidationEvidence&)>& prepare = {}) {
        LocalProject project = currentProject();
        const std::string hash = sha256(byteView(std::string(reviewedOutput)));
        ValidationEvidence evidence = cleanEvidence();
        evidence.outputSHA256 = hash;
        editInspection(evidence, [&](PDFInspection& inspection) { inspection.sha256 = hash; });
        if (prepare)
            prepare(evidence);
        project.candidate = SharedBytes(byteView(std::string(reviewedOutput)));
        project.evidence = std::move(evidence);
        openStored(project);
    }
    // The main window with the reviewed project open, presenting the sheet that `show` asks for
    // from its flag.
    template <class Sheet> Sheet* presented(void (DocumentModel::*show)(bool)) {
        agents = std::make_unique<AgentController>(agentDoubles.services());
        agents->setEditor(&model);
        view = std::make_unique<ContentView>(model, *agents);
        view->setGeometry(100, 50, 1000, 700);
        view->show();
        openReviewed();
        (model.*show)(true);
        QDialog* dialog = view->sheets().current();
        if (!dialog)
            return nullptr;
        activate(*dialog);
        return dialog->findChild<Sheet*>();
    }
    // Keyboard focus moves only within the active window.
    static void activate(QWidget& window) {
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    std::unique_ptr<ReviewWorkspace> review() {
        auto sheet = std::make_unique<ReviewWorkspace>(std::make_shared<DocumentReviewHost>(model),
                                                       announcer, [this] { ++closed; });
        sheet->resize(920, 680);
        sheet->show();
        activate(*sheet);
        return sheet;
    }
    // The statement sheet in a dialog of its own, as the window presents it.
    std::pair<std::unique_ptr<QDialog>, StatementWorkspace*> statement() {
        auto dialog = std::make_unique<QDialog>();
        QDialog* raw = dialog.get();
        auto* sheet = new StatementWorkspace(std::make_shared<DocumentReviewHost>(model), announcer,
                                             [this, raw] {
                                                 ++closed;
                                                 raw->reject();
                                             });
        auto* layout = new QVBoxLayout(raw);
        layout->addWidget(sheet);
        raw->resize(760, 700);
        raw->show();
        activate(*raw);
        return {std::move(dialog), sheet};
    }
};

TEST_F(ReviewSheetsTest, TheReviewSheetOpensWithAndWithoutEvidence) {
    {
        auto sheet = review();
        EXPECT_FALSE(sheet->summary()->isVisibleTo(sheet.get()));
        EXPECT_FALSE(sheet->signOffSection()->isVisibleTo(sheet.get()));
        EXPECT_EQ(sheet->criteria()->count(), 64);
        EXPECT_EQ(sheet->statusPicker()->count(), 4);
    }
    openReviewed();
    auto sheet = review();
    EXPECT_TRUE(sheet->summary()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->summary()->text(), "0 of 64 recorded");
    EXPECT_FALSE(sheet->pdfaLine()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->statementButton()->isEnabled());
    expectTabReachesNamedControls(*sheet);
    // A screen reader names the result picker by its label and tells the result as its value.
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(sheet->statusPicker());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->role(), QAccessible::ComboBox);
    EXPECT_EQ(result->text(QAccessible::Name), "Review result");
    EXPECT_EQ(result->text(QAccessible::Value), sheet->statusPicker()->currentText());
}

// Every item passed: the sign-off section shows, signs through the document model, and every
// control, the agent observations' disclosure among them, is reached by Tab and named.
TEST_F(ReviewSheetsTest, SignsOffAReadyReviewThroughTheDocumentModel) {
    openReviewed([](ValidationEvidence& evidence) {
        for (const ReviewCriterion& criterion : ReviewCatalog::criteria)
            evidence.reviews.push_back(test::review(criterion.id, "pass", evidence.outputSHA256));
        evidence.agentObservations = std::vector<AgentObservation>{
            {Uuid::random(), Date(757390000), "Claude", "WCAG-1.1.1", evidence.outputSHA256,
             "Figure 2 has no alternative text."}};
    });
    auto sheet = review();
    EXPECT_EQ(sheet->summary()->text(), "64 of 64 recorded");
    ASSERT_TRUE(sheet->signOffSection()->isVisibleTo(sheet.get()));
    auto* toggle = sheet->findChild<QToolButton*>("review.observations.toggle");
    ASSERT_TRUE(toggle->isVisibleTo(sheet.get()));
    EXPECT_EQ(toggle->text(), "Agent observations (1)");
    expectDisclosure(*toggle, "Agent observations (1)");
    toggle->click();
    expectDisclosure(*toggle, "Agent observations (1)");
    expectTabReachesNamedControls(*sheet);

    QTest::keyClicks(sheet->findChild<QLineEdit*>("review.signoff.name"), " Grace Hopper ");
    QTest::keyClicks(sheet->findChild<QLineEdit*>("review.signoff.role"), "Accessibility lead");
    auto* notes = sheet->findChild<QLineEdit*>("review.signoff.notes");
    QTest::keyClicks(notes, "After the reader test.");
    sheet->signOffButton()->click();
    ASSERT_TRUE(model.project()->evidence->signOffs);
    ASSERT_EQ(model.project()->evidence->signOffs->size(), 1u);
    EXPECT_EQ(model.project()->evidence->signOffs->front().reviewer, "Grace Hopper");
    EXPECT_EQ(notes->text(), "");
    EXPECT_EQ(sheet->findChild<QLineEdit*>("review.signoff.name")->text(), " Grace Hopper ");
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(ReviewSheetsTest, RecordsWhatIsTypedThroughTheDocumentModel) {
    openReviewed();
    auto sheet = review();
    sheet->statusPicker()->setCurrentIndex(1);
    emit sheet->statusPicker()->activated(1);
    QTest::keyClicks(sheet->findChild<QLineEdit*>("review.reviewer"), "Ada");
    QTest::keyClicks(sheet->findChild<QLineEdit*>("review.method"), "Screen reader 2024.4");
    QTest::keyClicks(sheet->findChild<QPlainTextEdit*>("review.notes"),
                     "Every figure has a fitting description.");
    sheet->recordButton()->click();
    ASSERT_EQ(model.project()->evidence->reviews.size(), 1u);
    EXPECT_EQ(model.project()->evidence->reviews[0].status, "pass");
    EXPECT_EQ(model.project()->evidence->reviews[0].notes,
              "Every figure has a fitting description.");
    EXPECT_TRUE(sheet->findChild<QWidget*>("review.saved")->isVisibleTo(sheet.get()));
    sheet->recordButton()->click();
    EXPECT_EQ(announcer.said, QStringList(2, "Review saved for the exact checked output."))
        << "spoken for each record added";
    sheet->findChild<QPlainTextEdit*>("review.notes")->setPlainText("Too short");
    sheet->recordButton()->click();
    EXPECT_EQ(announcer.said.size(), 2) << "a refused record is not confirmed";
    EXPECT_FALSE(sheet->findChild<QWidget*>("review.saved")->isVisibleTo(sheet.get()));
    model.setError(std::nullopt);
    EXPECT_EQ(sheet->criteria()->item(0)->data(Qt::AccessibleTextRole).toString(),
              "1.1.1 \u00B7 Meaningful alternatives, Perception \u00B7 pass");
    EXPECT_EQ(sheet->summary()->text(), "1 of 64 recorded") << "two records of one item";

    model.setAgentControlEnabled(true);
    EXPECT_FALSE(sheet->recordButton()->isEnabled());
    EXPECT_FALSE(sheet->statementButton()->isEnabled());
}

// A search that hides the selected criterion only hides rows: neither the search nor Tab into
// the list moves the selection or the detail pane; the keyboard then selects as usual.
TEST_F(ReviewSheetsTest, AHiddenSelectionStaysWhenTabReachesTheList) {
    openReviewed();
    auto sheet = review();
    auto* search = sheet->findChild<QLineEdit*>("review.search");
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search, "reader testing");
    ASSERT_EQ(sheet->criteria()->count(), 2);
    QTest::keyClick(search, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), sheet->criteria());
    EXPECT_EQ(sheet->model().selected(), "WCAG-1.1.1");
    EXPECT_EQ(sheet->findChild<QLabel*>("review.title")->text(),
              "1.1.1 \u00B7 Meaningful alternatives");
    ASSERT_NE(sheet->criteria()->currentItem(), nullptr) << "the focus shows on a row";
    EXPECT_TRUE(sheet->criteria()->selectedItems().isEmpty());
    QTest::keyClick(sheet->criteria(), Qt::Key_Space);
    EXPECT_EQ(sheet->model().selected(), "AT-PRIMARY") << "the keyboard still selects a row";
    QTest::keyClick(sheet->criteria(), Qt::Key_Down);
    EXPECT_EQ(sheet->model().selected(), "AT-SECONDARY");
}

TEST_F(ReviewSheetsTest, AnErrorSetElsewhereShowsInTheReviewAlertAndOKClearsIt) {
    auto* sheet = presented<ReviewWorkspace>(&DocumentModel::setShowReview);
    ASSERT_NE(sheet, nullptr);

    model.setError("The project could not be saved. Your work is still open.");
    ASSERT_NE(sheet->alert(), nullptr);
    EXPECT_EQ(sheet->alert()->text(), "Review could not be saved");
    EXPECT_EQ(sheet->alert()->informativeText(),
              "The project could not be saved. Your work is still open.");
    EXPECT_EQ(view->findChild<QMessageBox*>("alert.error"), nullptr) << "one alert, not two";
    sheet->alert()->buttons().front()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.error(), std::nullopt);

    sheet->findChild<SheetHeader*>()->done()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.showReview());
}

TEST_F(ReviewSheetsTest, TheNestedStatementSheetOpensAndClosesBackToTheReview) {
    openReviewed();
    auto sheet = review();
    sheet->statementButton()->click();
    QDialog* nested = sheet->statementSheet();
    ASSERT_NE(nested, nullptr);
    auto* statement = nested->findChild<StatementWorkspace*>();
    ASSERT_NE(statement, nullptr);
    EXPECT_TRUE(statement->form()->widget()->isVisibleTo(statement));
    statement->findChild<SheetHeader*>()->done()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->statementSheet(), nullptr);
    EXPECT_FALSE(sheet->model().statementShown());
    EXPECT_EQ(closed, 0) << "the review sheet stays";
    ASSERT_TRUE(model.project()->statementDraft) << "closing saved the draft";
}

// From "Statement draft…" in the window: Escape is Done, which saves the typed wording first.
TEST_F(ReviewSheetsTest, TheWindowPresentsTheStatementSheetAndEscapeSavesIt) {
    auto* sheet = presented<StatementWorkspace>(&DocumentModel::setShowStatement);
    ASSERT_NE(sheet, nullptr);
    QLineEdit* organization = sheet->wordingLine(StatementWorkspaceModel::Field::organization);
    organization->setFocus();
    QTest::keyClicks(organization, "City library");
    QTest::keyClick(organization, Qt::Key_Escape);
    // The header's Done answers Escape with an animated click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.showStatement(); }));
    EXPECT_EQ(view->sheets().current(), nullptr);
    ASSERT_TRUE(model.project()->statementDraft);
    EXPECT_EQ(model.project()->statementDraft->organization, "City library");
}

TEST_F(ReviewSheetsTest, TheStatementSheetWithoutEvidenceShowsNoFormAndCloses) {
    openStored(currentProject());
    auto [dialog, sheet] = statement();
    EXPECT_FALSE(sheet->form()->widget()->isVisibleTo(sheet));
    sheet->exportButton()->click();
    EXPECT_EQ(panels.savePanel, std::nullopt);
    sheet->findChild<SheetHeader*>()->done()->click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(model.project()->statementDraft, std::nullopt);
}

// Closing while the draft cannot be saved keeps the sheet and every typed field and asks;
// "Keep editing" stays, "Discard changes" closes without saving. The window's own close does
// the same as Done.
TEST_F(ReviewSheetsTest, AStatementThatCannotBeSavedIsKeptUntilDiscarded) {
    openReviewed();
    auto [dialog, sheet] = statement();
    QLineEdit* organization = sheet->wordingLine(StatementWorkspaceModel::Field::organization);
    QTest::keyClicks(organization, "City library");
    model.setAgentControlEnabled(true);

    sheet->findChild<SheetHeader*>()->done()->click();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(sheet->error()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->error()->text(), "The statement draft cannot be saved right now.");
    ASSERT_NE(sheet->confirmation(), nullptr);
    sheet->confirmation()->findChild<QPushButton*>("statement.discard.keep")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(organization->text(), "City library");
    EXPECT_EQ(closed, 0);

    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_NE(sheet->confirmation(), nullptr);
    sheet->confirmation()->findChild<QPushButton*>("statement.discard.discard")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(model.project()->statementDraft, std::nullopt);
}

TEST_F(ReviewSheetsTest, TheStatementSheetIsReachableByKeyboard) {
    openReviewed();
    auto [dialog, sheet] = statement();
    expectTabReachesNamedControls(*sheet);
}

} // namespace
} // namespace pelorin::test
