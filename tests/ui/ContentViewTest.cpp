#include "Pelorin/ui/shell/ContentView.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/agent/AgentBanner.h"
#include "Pelorin/ui/shell/AlertPresenter.h"
#include "Pelorin/ui/shell/MainWindow.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "Pelorin/ui/shell/WindowRoom.h"
#include "Pelorin/ui/shell/WindowTitle.h"
#include "Pelorin/ui/widgets/canvas/CanvasArguments.h"
#include "Pelorin/ui/widgets/sheets/SheetFit.h"
#include "Pelorin/ui/widgets/sheets/SheetFocus.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/SheetLayout.h"
#include "tests/support/TemporaryFolder.h"

#include "core/checks/Advisories.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace pelorin::test {
namespace {

class ContentViewTest : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    ContentView view{model, agents};

    ContentViewTest() {
        agents.setEditor(&model);
        view.setGeometry(100, 50, 1000, 700);
        view.show();
    }

    QDialog* sheet() const { return view.sheets().current(); }
    QWidget* part(const char* identifier) const {
        return view.findChild<QWidget*>(QString::fromLatin1(identifier));
    }
    void setFlag(const SheetEntry& entry) {
        if (std::string_view(entry.property) == "recoveryOffer")
            model.setRecoveryOffer(TypedEditRecovery{});
        else
            entry.owner->setProperty(entry.property, true);
    }
    // The button of an alert with the given text.
    static QAbstractButton* button(QMessageBox* box, const QString& text) {
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
};

TEST_F(ContentViewTest, EveryFlagPresentsItsSheetWindowModalAndClosingResetsIt) {
    const std::vector<SheetEntry> entries = sheetRegistry(model, agents);
    ASSERT_EQ(entries.size(), 21u);
    for (const SheetEntry& entry : entries) {
        SCOPED_TRACE(entry.identifier);
        setFlag(entry);
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->objectName(), QString::fromLatin1(entry.identifier));
        EXPECT_EQ(sheet()->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(sheet()->isVisible());
        EXPECT_EQ(sheet()->parentWidget(), &view);
        // A sheet without a size of its own takes its content's (WalkthroughIntroTest).
        if (entry.wanted) {
            EXPECT_EQ(sheet()->size(),
                      SheetFit::capped(*entry.wanted, view.screen()->availableGeometry()));
        }
        sheet()->findChild<QPushButton*>()->click();
        EXPECT_FALSE(entry.shown());
        EXPECT_EQ(sheet(), nullptr);
    }
}

// Each sheet, at the size it asks for, has room for every control it shows for an open,
// validated document: none is cut off or squeezed to nothing.
TEST_F(ContentViewTest, EverySheetAtItsSizeHasRoomForItsControls) {
    LocalProject project = paragraphAndFigure();
    validate(project);
    openStored(project);
    for (const SheetEntry& entry : sheetRegistry(model, agents)) {
        SCOPED_TRACE(entry.identifier);
        setFlag(entry);
        ASSERT_NE(sheet(), nullptr);
        deliver();
        expectControlsInside(*sheet());
        entry.reset();
        ASSERT_TRUE(QTest::qWaitFor([this] { return sheet() == nullptr; }));
    }
}

// Every sheet's text fields, typed in across a redraw: the project is published again while the
// person types (the working-time save every 15 seconds does so), and the model is busy for a
// moment. Every field typed in stays, with its text and its cursor.
TEST_F(ContentViewTest, EverySheetKeepsItsTypedFieldsAcrossARedraw) {
    LocalProject project = paragraphAndFigure();
    validate(project);
    openStored(project);
    // A passage in another language, whose element takes a typed language code.
    AdvisoryReport report(model.project()->inspection->sha256, AdvisoryFacts{});
    report.language.passages = {{1, "2", "Le rapport annuel de la société", "fr", 0.95}};
    model.setAdvisoryReport(report);
    for (const SheetEntry& entry : sheetRegistry(model, agents)) {
        SCOPED_TRACE(entry.identifier);
        model.advisoryCheck = std::string(Advisories::language);
        setFlag(entry);
        QDialog* shown = sheet();
        ASSERT_NE(shown, nullptr);
        struct Typed {
            QPointer<QWidget> field;
            QString before;
        };
        std::vector<Typed> typed;
        const auto text = [](QWidget* field) {
            if (auto* line = qobject_cast<QLineEdit*>(field))
                return line->text();
            return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
        };
        for (QWidget* field : shown->findChildren<QWidget*>()) {
            auto* line = qobject_cast<QLineEdit*>(field);
            auto* plain = qobject_cast<QPlainTextEdit*>(field);
            if ((!line && !plain) || !field->isVisible() || !field->isEnabled() ||
                (line && line->isReadOnly()) || (plain && plain->isReadOnly()) ||
                qobject_cast<QLineEdit*>(field->parentWidget()))
                continue;
            typed.push_back({field, text(field)});
            field->setFocus();
            if (line)
                line->end(false);
            else
                plain->moveCursor(QTextCursor::End);
            QTest::keyClicks(field, "ab");
        }
        model.setWorkPreferences(std::nullopt, false);
        ASSERT_TRUE(model.beginSheetRun("Working…"));
        model.endSheetRun();
        QCoreApplication::processEvents();
        for (const Typed& each : typed) {
            ASSERT_TRUE(each.field) << "a typed field was replaced by a redraw";
            each.field->setFocus();
            QTest::keyClicks(each.field, "cd");
            EXPECT_EQ(text(each.field), each.before + "abcd")
                << each.field->objectName().toStdString();
        }
        shown->reject();
        ASSERT_EQ(sheet(), nullptr);
        if (entry.shown())
            entry.reset();
    }
}

TEST_F(ContentViewTest, OneSheetAtATimeInTheirOrder) {
    model.setShowDiagnostics(true);
    model.setShowAdvisories(true);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->objectName(), "sheet.diagnostics") << "an open sheet stays open";
    sheet()->reject();
    EXPECT_EQ(sheet()->objectName(), "sheet.advisories");

    sheet()->reject();
    model.setShowColors(true);
    agents.setShowControls(true);
    model.setShowReview(true);
    model.setShowStatement(true);
    ASSERT_EQ(sheet()->objectName(), "sheet.colors");
    sheet()->reject();
    EXPECT_EQ(sheet()->objectName(), "sheet.statement") << "the earliest of the waiting sheets";
    sheet()->reject();
    EXPECT_EQ(sheet()->objectName(), "sheet.review");
    sheet()->reject();
    EXPECT_EQ(sheet()->objectName(), "sheet.agent-controls");
    sheet()->reject();
    EXPECT_FALSE(agents.showControls());
    EXPECT_EQ(sheet(), nullptr);

    model.setShowHistory(true);
    QDialog* history = sheet();
    model.setShowHistory(false);
    EXPECT_FALSE(history->isVisible()) << "a flag cleared elsewhere closes its sheet";
}

TEST_F(ContentViewTest, TheToolPickedInTheAdvisorySheetOpensOnceItCloses) {
    model.setShowAdvisories(true);
    model.afterAdvisories = FixTool::of(FixTool::Kind::navigation);
    sheet()->reject();
    EXPECT_TRUE(model.showNavigation());
    EXPECT_FALSE(model.afterAdvisories);
    model.setShowNavigation(false);

    model.setShowAdvisories(true);
    sheet()->reject();
    EXPECT_FALSE(model.showNavigation()) << "closing without a choice opens nothing";
}

TEST_F(ContentViewTest, OkAndEscapeBothClearTheError) {
    model.setError("The file could not be read.");
    QMessageBox* alert = view.alerts().errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), "Pelorin");
    EXPECT_EQ(alert->informativeText(), "The file could not be read.");
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    button(alert, "OK")->click();
    EXPECT_FALSE(model.error());

    // The diagnostics sheet has no alert of its own (the review sheet shows errors itself).
    model.setShowDiagnostics(true);
    model.setError("Saving failed.");
    alert = view.alerts().errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), sheet()) << "over the topmost sheet";
    QTest::keyClick(alert, Qt::Key_Escape);
    EXPECT_FALSE(model.error());
    EXPECT_TRUE(model.showDiagnostics());
}

TEST_F(ContentViewTest, AnAlertHasRoomForItsSentence) {
    model.setError("This file is not a PDF that Pelorin can open: its cross-reference table is "
                   "damaged and could not be rebuilt.");
    QMessageBox* alert = view.alerts().errorAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    auto* text = alert->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->width(), text->fontMetrics().averageCharWidth() * 45);
    EXPECT_LE(text->height(), text->fontMetrics().lineSpacing() * 3) << "at most a few lines";
    button(alert, "OK")->click();
}

TEST_F(ContentViewTest, AnAlertOverAClosingSheetReappearsOverTheWindow) {
    model.setShowReview(true);
    model.setError("Saving failed.");
    model.setShowReview(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QMessageBox* alert = view.alerts().errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), &view);
    EXPECT_EQ(alert->informativeText(), "Saving failed.");
    button(alert, "OK")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.error());
    EXPECT_EQ(view.alerts().errorAlert(), nullptr);
}

TEST_F(ContentViewTest, ThePdfaAlertStatesTheRisksAndCancelKeepsValidationFromStarting) {
    model.setPdfaWarning(
        PdfaWarning{"PDF/A-2b", {"Fonts will be replaced.", "Transparency changes."}});
    QMessageBox* alert = view.alerts().pdfaAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), "Repairs may invalidate the PDF/A claim");
    EXPECT_EQ(alert->informativeText(),
              "This PDF claims PDF/A-2b. Fonts will be replaced. Transparency changes. The new "
              "file is checked against PDF/A-2b and the result is stated in the report. Your "
              "original is unchanged.");
    ASSERT_EQ(alert->buttons().size(), 2);
    EXPECT_EQ(alert->buttonRole(button(alert, "Repair and validate")), QMessageBox::AcceptRole);
    EXPECT_EQ(alert->buttonRole(button(alert, "Cancel")), QMessageBox::RejectRole);
    button(alert, "Cancel")->click();
    EXPECT_FALSE(model.pdfaWarning());
    EXPECT_FALSE(model.busy());

    model.setPdfaWarning(PdfaWarning{"PDF/A-1b", {"Risk."}});
    QTest::keyClick(view.alerts().pdfaAlert(), Qt::Key_Escape);
    EXPECT_FALSE(model.pdfaWarning());
}

TEST_F(ContentViewTest, TheDetailStackShowsItsBarsInOrder) {
    EXPECT_TRUE(part("welcome")->isVisible());
    openStored(sampleProject());
    EXPECT_FALSE(part("welcome")->isVisible());
    EXPECT_TRUE(part("workspace.split")->isVisible());
    EXPECT_FALSE(part("agent.banner")->isVisible());
    EXPECT_FALSE(part("walkthrough.bar")->isVisible());

    agents.setEnabled(true);
    model.setWalkthroughStep(1);
    QCoreApplication::processEvents();
    const auto top = [&](const char* identifier) {
        return part(identifier)->mapTo(&view, QPoint()).y();
    };
    EXPECT_LT(top("agent.banner"), top("walkthrough.bar"));
    EXPECT_LT(top("walkthrough.bar"), top("canvas.bar"));
    EXPECT_LT(top("canvas.bar"), top("canvas"));
    EXPECT_LT(top("canvas"), top("status.bar"));

    struct Strip {
        bool fixQueue;
        bool readingOrder;
        int height;
    };
    for (const Strip s : {Strip{true, true, 170}, Strip{true, false, 134}, Strip{false, true, 66},
                          Strip{false, false, 0}}) {
        model.setFixQueueActive(s.fixQueue);
        model.setShowReadingOrder(s.readingOrder);
        QCoreApplication::processEvents();
        EXPECT_EQ(part("strip")->isVisible(), s.height > 0);
        if (s.height == 0)
            continue;
        EXPECT_EQ(part("strip")->height(), s.height);
        EXPECT_EQ(part("fix-queue.bar")->isVisible(), s.fixQueue);
        EXPECT_EQ(part("reading-order.strip")->isVisible(), s.readingOrder);
        EXPECT_GT(top("strip"), top("canvas.bar"));
        EXPECT_LT(top("strip"), top("canvas"));
    }
}

TEST_F(ContentViewTest, TabReachesThePdfViewPickerAndTheCanvasBar) {
    LocalProject project = sampleProject();
    validate(project);
    openStored(project);
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QWidget* bar = part("canvas.bar");
    QStringList reached;
    for (int press = 0; press < 40; ++press) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view,
                        Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused && bar->isAncestorOf(focused))
            reached.append(focused->objectName().isEmpty() ? focused->parentWidget()->objectName()
                                                           : focused->objectName());
    }
    for (const char* control : {"document.version", "document.readingOrder", "document.zoom"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(control)))
            << control << " in " << reached.join(", ").toStdString();
}

// A document opened from the welcome screen takes the keyboard to the first control of its
// sidebar, and Tab goes on from there: the welcome button that had it is gone.
TEST_F(ContentViewTest, AnOpenedDocumentTakesTheKeyboardToItsSidebar) {
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QWidget* welcome = SheetFocus::firstControl(*part("workspace.root"));
    ASSERT_NE(welcome, nullptr);
    welcome->setFocus();
    openStored(sampleProject());
    deliver();
    EXPECT_EQ(QApplication::focusWidget(), part("sidebar.section.Structure"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());

    // A change of the same document leaves the keyboard where the person put it.
    part("sidebar.section.Checks")->setFocus();
    model.setSidebarSection("Checks");
    LocalProject changed = *model.project();
    PDFEdits draft = changed.edits;
    draft.title = "Another title";
    changed.change(std::move(draft));
    model.update(std::move(changed));
    deliver();
    EXPECT_EQ(QApplication::focusWidget(), part("sidebar.section.Checks"));
}

// Every sheet gives the keyboard back to the control that opened it when it closes, and the
// window under it is active again, as it must be where no window manager hands it back.
TEST_F(ContentViewTest, EverySheetGivesTheKeyboardBackToTheControlThatOpenedIt) {
    SheetFocus::watchApplication();
    LocalProject project = sampleProject();
    validate(project);
    openStored(project);
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QWidget* opener = part("document.zoom");
    ASSERT_NE(opener, nullptr);
    for (const SheetEntry& entry : sheetRegistry(model, agents)) {
        SCOPED_TRACE(entry.identifier);
        opener->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), opener);
        setFlag(entry);
        ASSERT_NE(sheet(), nullptr);
        QApplication::setActiveWindow(sheet());
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
        sheet()->reject();
        ASSERT_TRUE(QTest::qWaitFor([this] { return sheet() == nullptr; }));
        // The view counts as active while a sheet of its own is: wait for the view itself.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &view; }));
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

TEST_F(ContentViewTest, AtTheLeastSizeNothingInTheBarsOverlaps) {
    LocalProject project = sampleProject();
    validate(project);
    openStored(project);
    model.setShowInspector(true);
    model.setShowReadingOrder(true);
    model.setFixQueueActive(true);
    // The step whose heading and action take the most room.
    model.setWalkthroughStep(2);
    view.resize(ContentView::minimumContentSize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return part("inspector")->isVisible(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(view.size(), ContentView::minimumContentSize);
    // The bars above the canvas fit their column: nothing scrolls sideways.
    auto* strip = view.findChild<QScrollArea*>(QStringLiteral("strip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(part("fix-queue.bar")->width(), strip->viewport()->width());

    for (const char* barName :
         {"canvas.bar", "status.bar", "walkthrough.bar", "fix-queue.bar", "reading-order.strip"}) {
        SCOPED_TRACE(barName);
        QWidget* bar = part(barName);
        // The bar's own controls, each in the bar's coordinates; a text that scrolls in its area
        // is that area's.
        const auto scrolled = [bar](const QWidget* control) {
            for (const QWidget* at = control->parentWidget(); at && at != bar;
                 at = at->parentWidget())
                if (qobject_cast<const QAbstractScrollArea*>(at))
                    return true;
            return false;
        };
        std::vector<std::pair<QString, QRect>> shown;
        for (QWidget* control : bar->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(bar) || !control->findChildren<QWidget*>().isEmpty() ||
                control->parentWidget()->inherits("QAbstractButton") || scrolled(control))
                continue;
            const QRect place(control->mapTo(bar, QPoint()), control->size());
            EXPECT_TRUE(bar->rect().contains(place))
                << control->objectName().toStdString() << " leaves the bar";
            shown.emplace_back(control->objectName().isEmpty()
                                   ? control->parentWidget()->objectName() + " part"
                                   : control->objectName(),
                               place);
        }
        ASSERT_GT(shown.size(), 2u);
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                    << shown[i].first.toStdString() << " overlaps " << shown[j].first.toStdString();
    }
}

TEST_F(ContentViewTest, TheTitleNamesTheFileAndWhetherItIsSaved) {
    EXPECT_EQ(WindowTitle::text(std::nullopt, true), "Pelorin");
    EXPECT_EQ(WindowTitle::text("report.pdf", true), "report.pdf — Saved on this computer");
    EXPECT_EQ(WindowTitle::text("report.pdf", false), "report.pdf — Saving…");
    EXPECT_EQ(view.windowTitle(), "Pelorin");
    openStored(sampleProject("budget.pdf"));
    EXPECT_EQ(view.windowTitle(), "budget.pdf — Saved on this computer");
}

TEST_F(ContentViewTest, WhileAPdfOpensItsPagesShowAndNothingElseIsClaimedOrOffered) {
    TemporaryFolder folder;
    folder.write("report.pdf", "%PDF-1.7 being inspected");
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString((folder / "report.pdf").string()));
    model.setShowInspector(true);
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const auto shown = [this](const char* identifier) {
        QWidget* widget = part(identifier);
        return widget && widget->isVisible();
    };

    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "a failing open" : "a successful open");
        if (fails)
            engine.failure = "The PDF engine stopped.";
        else
            engine.failure.reset();
        model.startOpen(url);
        step(); // read and hashed: shown while the engine inspects it
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("inspector.opening"); }));
        EXPECT_TRUE(shown("canvas"));
        EXPECT_EQ(view.windowTitle(), "report.pdf") << "nothing is saved yet";
        // The side columns say only that the open is working: no tags, checks or fields.
        for (const char* pane : {"sidebar.opening", "inspector.opening"}) {
            EXPECT_TRUE(shown(pane)) << pane;
            const auto* stage = part(pane)->findChild<QLabel*>();
            ASSERT_TRUE(stage);
            EXPECT_EQ(stage->text(), "Inspecting your PDF locally…");
        }
        EXPECT_FALSE(shown("sidebar"));
        EXPECT_FALSE(shown("inspector"));
        EXPECT_TRUE(shown("status.cancel"));
        EXPECT_FALSE(part("document.readingOrder")->isEnabled());
        EXPECT_FALSE(part("document.version")->isEnabled());
        // Tab reaches only the canvas, its bar and the status bar's Cancel.
        QStringList reached;
        for (int press = 0; press < 30; ++press) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view,
                            Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (!focused)
                continue;
            const bool allowed = part("canvas.bar")->isAncestorOf(focused) ||
                                 focused == part("canvas") || focused == part("status.cancel");
            if (!allowed)
                reached.append(focused->objectName());
        }
        EXPECT_TRUE(reached.isEmpty()) << reached.join(", ").toStdString();

        settle();
        if (fails) {
            EXPECT_FALSE(shown("workspace.split")) << "the welcome screen again";
            EXPECT_EQ(view.windowTitle(), "Pelorin");
            model.setError(std::nullopt);
            continue;
        }
        ASSERT_TRUE(model.project());
        EXPECT_TRUE(shown("sidebar"));
        EXPECT_FALSE(shown("sidebar.opening"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown("inspector"); }));
        EXPECT_EQ(view.windowTitle(), "report.pdf — Saved on this computer");
        EXPECT_TRUE(part("document.readingOrder")->isEnabled());
    }
}

TEST(CanvasArguments, ThePageIsTheFirstThatIsKnown) {
    struct Case {
        std::optional<std::int64_t> selected, element, readingOrder, expected;
    };
    const Case cases[] = {{3, 5, 7, 3},
                          {std::nullopt, 5, 7, 5},
                          {std::nullopt, std::nullopt, 7, 7},
                          {std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CanvasArguments::page(c.selected, c.element, c.readingOrder), c.expected);
    EXPECT_EQ(CanvasArguments::accessibleName(true), "Checked PDF output");
    EXPECT_EQ(CanvasArguments::accessibleName(false), "Original PDF");
}

TEST_F(ContentViewTest, TheCanvasSaysWhichPdfItShows) {
    openStored(sampleProject());
    EXPECT_EQ(part("canvas")->accessibleName(), "Original PDF");
    model.setShowCandidate(true);
    EXPECT_EQ(part("canvas")->accessibleName(), "Checked PDF output");
}

TEST(WindowRoom, WidensForTheVisibleColumnsWithinTheScreen) {
    const QRect screen(0, 0, 1440, 900);
    struct Case {
        const char* name;
        QRect frame;
        int content;
        bool inspector;
        bool detailOnly;
        QRect available;
        std::optional<QRect> expected;
    };
    const Case cases[] = {
        {"inspector with the sidebar",
         {100, 50, 1000, 700},
         1000,
         true,
         false,
         screen,
         QRect(100, 50, 1250, 700)},
        {"decorations are kept",
         {100, 50, 1010, 700},
         1000,
         true,
         false,
         screen,
         QRect(100, 50, 1260, 700)},
        {"near the right edge moves left",
         {300, 50, 1000, 700},
         1000,
         true,
         false,
         screen,
         QRect(190, 50, 1250, 700)},
        {"detail only", {100, 50, 1000, 700}, 1000, true, true, screen, QRect(100, 50, 1005, 700)},
        {"wide enough is never narrowed",
         {0, 50, 1400, 700},
         1400,
         true,
         false,
         screen,
         std::nullopt},
        {"no inspector fits", {100, 50, 1000, 700}, 1000, false, false, screen, std::nullopt},
        {"a narrow screen limits it",
         {100, 50, 1000, 700},
         1000,
         true,
         false,
         QRect(0, 0, 1100, 800),
         QRect(0, 50, 1100, 700)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowRoom::widened(c.frame, c.content,
                                      WindowRoom::neededWidth(c.inspector, c.detailOnly),
                                      c.available),
                  c.expected)
            << c.name;
}

TEST_F(ContentViewTest, TheWindowGrowsBeforeTheInspectorOpensAndNeverShrinks) {
    openStored(sampleProject());
    EXPECT_EQ(view.host().window, &view);
    model.setShowInspector(false);
    view.setGeometry(100, 50, 1000, 700);
    model.setShowInspector(true);
    EXPECT_EQ(view.width(), 1250) << "widened at once";
    EXPECT_FALSE(view.inspectorShown()) << "the column waits one turn";
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.inspectorShown());
    EXPECT_TRUE(part("inspector")->isVisible());

    model.setShowInspector(false);
    EXPECT_FALSE(view.inspectorShown());
    EXPECT_EQ(view.width(), 1250) << "closing leaves the width";
    view.setColumns(Columns::detailOnly);
    view.setColumns(Columns::all);
    EXPECT_EQ(view.width(), 1250);
}

TEST(ColumnRoom, MakesRoomFirstAndOpensTheColumnOnTheNextTurn) {
    std::vector<std::string> calls;
    ColumnRoom room([&](bool inspector) { calls.push_back(inspector ? "room+" : "room-"); },
                    [&](bool shown) { calls.push_back(shown ? "show" : "hide"); });
    room.setShowInspector(true);
    EXPECT_EQ(calls, std::vector<std::string>{"room+"});
    QCoreApplication::processEvents();
    room.setColumns(Columns::detailOnly);
    room.setShowInspector(false);
    room.setColumns(Columns::all);
    room.setColumns(Columns::all);
    EXPECT_EQ(calls, (std::vector<std::string>{"room+", "show", "room+", "hide", "room-"}));

    room.setShowInspector(true);
    room.setShowInspector(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(room.inspectorShown()) << "a withdrawn wish opens nothing";
}

TEST_F(ContentViewTest, TheBannerTellsTheSharingAndGivesControlBack) {
    openStored(sampleProject());
    agents.setEnabled(true);
    auto* banner = view.findChild<AgentBanner*>();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->sharing(), "Content sharing off");
    agents.setAllowContent(true);
    EXPECT_EQ(banner->sharing(), "Content sharing on");
    view.findChild<QPushButton*>("agent.pause")->click();
    EXPECT_FALSE(agents.enabled());
    EXPECT_FALSE(model.agentControlEnabled());
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(ContentViewTest, EveryIdentifierIsPresent) {
    OpenRequests requests;
    MainWindow window(model, agents, requests);
    EXPECT_EQ(window.objectName(), "workspace");
    for (const char* identifier :
         {"workspace.root", "welcome", "workspace.split", "sidebar", "detail", "inspector",
          "agent.banner", "agent.pause", "walkthrough.bar", "canvas.bar", "strip", "fix-queue.bar",
          "reading-order.strip", "canvas", "status.bar"})
        EXPECT_NE(window.findChild<QWidget*>(QString::fromLatin1(identifier)), nullptr)
            << identifier;
}

} // namespace
} // namespace pelorin::test
