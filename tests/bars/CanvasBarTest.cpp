#include "Pelorin/ui/panels/CanvasBar.h"

#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "tests/bars/FakeCanvasView.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AccessibleReading.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace pelorin::test {
namespace {

class CanvasBarTest : public ModelFixture {
protected:
    PDFCanvasState canvas;
    FakeCanvasView view;
    CanvasBar bar{model, canvas};

    template <typename Part = QWidget> Part* part(const char* identifier) const {
        Part* found = bar.findChild<Part*>(QString::fromLatin1(identifier));
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    QAbstractButton* segment(const QString& title) const {
        for (auto* button : part("document.version")->findChildren<QAbstractButton*>())
            if (button->text() == title)
                return button;
        ADD_FAILURE() << "no segment " << title.toStdString();
        return nullptr;
    }
    QAction* zoomEntry(const QString& title) const {
        for (QAction* action : part<QToolButton>("document.zoom")->menu()->actions())
            if (action->text() == title)
                return action;
        ADD_FAILURE() << "no zoom entry " << title.toStdString();
        return nullptr;
    }
    void showPage(int index, int pages) {
        view.index = index;
        view.pages = pages;
        canvas.synchronize(view);
    }
};

TEST_F(CanvasBarTest, ThePickerWaitsForACheckedOutputAndSaysHowToMakeOne) {
    openStored(currentProject());
    QWidget* picker = part("document.version");
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_TRUE(segment("Original")->isChecked());
    EXPECT_EQ(picker->toolTip(), "Validate to create a checked PDF to view.");
    EXPECT_EQ(picker->accessibleName(), "PDF view");

    LocalProject checked = currentProject();
    validate(checked);
    openStored(checked);
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_EQ(picker->toolTip(), "Switch between your original and the checked PDF.");
    expectRadioGroup(*picker, "PDF view");
    segment("Checked output")->click();
    EXPECT_TRUE(model.showCandidate());
    expectRadioGroup(*picker, "PDF view");
    model.setShowCandidate(false);
    EXPECT_TRUE(segment("Original")->isChecked());
}

TEST_F(CanvasBarTest, PageTextAndButtonsFollowTheCanvas) {
    struct Case {
        int index;
        int pages;
        const char* shown;
        const char* spoken;
        bool previous;
        bool next;
    };
    const Case cases[] = {
        {0, 5, "1 of 5", "Page 1 of 5", false, true},
        {2, 5, "3 of 5", "Page 3 of 5", true, true},
        {4, 5, "5 of 5", "Page 5 of 5", true, false},
        {0, 1, "1 of 1", "Page 1 of 1", false, false},
        // No readable document: the page stays, the visible count never reads 0.
        {0, 0, "1 of 1", "Page 1 of 0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        showPage(c.index, c.pages);
        const auto* page = part<QLabel>("document.page");
        EXPECT_EQ(page->text(), c.shown);
        EXPECT_EQ(page->accessibleName(), c.spoken);
        EXPECT_EQ(part("document.previousPage")->isEnabled(), c.previous);
        EXPECT_EQ(part("document.nextPage")->isEnabled(), c.next);
    }
    EXPECT_EQ(part("document.previousPage")->accessibleName(), "Previous page");
    EXPECT_EQ(part("document.nextPage")->toolTip(), "Next page");
}

TEST_F(CanvasBarTest, PageAndZoomCommandsGoToTheAttachedView) {
    canvas.attach(view);
    showPage(2, 5);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"previous",
         [this] { part<QAbstractButton>("document.previousPage")->click(); },
         {"previous"}},
        {"next", [this] { part<QAbstractButton>("document.nextPage")->click(); }, {"next"}},
        {"fit page", [this] { zoomEntry("Fit page")->trigger(); }, {"auto on"}},
        {"actual size", [this] { zoomEntry("Actual size")->trigger(); }, {"auto off", "scale"}},
        {"zoom in", [this] { zoomEntry("Zoom in")->trigger(); }, {"auto off", "zoom in"}},
        {"zoom out", [this] { zoomEntry("Zoom out")->trigger(); }, {"auto off", "zoom out"}},
    };
    for (const Case& c : cases) {
        view.commands.clear();
        c.act();
        EXPECT_EQ(view.commands, c.commands) << c.name;
    }
}

TEST_F(CanvasBarTest, ActualSizeIsExactlyOneEvenFromFitPage) {
    canvas.attach(view);
    view.autoScales = true;
    view.scale = 0.731;
    zoomEntry("Actual size")->trigger();
    EXPECT_FALSE(view.autoScales);
    EXPECT_EQ(view.scale, 1.0);
    canvas.synchronize(view);
    EXPECT_EQ(part<QToolButton>("document.zoom")->text(), "100%");
}

TEST_F(CanvasBarTest, WithoutAViewNothingIsCommanded) {
    canvas.attach(view);
    canvas.detach(view);
    showPage(2, 5);
    part<QAbstractButton>("document.previousPage")->click();
    part<QAbstractButton>("document.nextPage")->click();
    for (QAction* entry : part<QToolButton>("document.zoom")->menu()->actions())
        entry->trigger();
    EXPECT_TRUE(view.commands.empty());
}

TEST_F(CanvasBarTest, TheZoomLabelFollowsTheCanvas) {
    auto* zoom = part<QToolButton>("document.zoom");
    EXPECT_EQ(zoom->text(), "100%");
    view.scale = 1.567;
    canvas.synchronize(view);
    EXPECT_EQ(zoom->text(), "157%");
    EXPECT_EQ(zoom->accessibleName(), "Page zoom");
    EXPECT_EQ(zoom->accessibleDescription(), "157 percent");
}

TEST_F(CanvasBarTest, TheReadingOrderToggleIsBoundToTheModel) {
    auto* toggle = part<QToolButton>("document.readingOrder");
    EXPECT_EQ(toggle->toolTip(), "Number every tag on the page (Ctrl+Alt+O). Click anything tagged "
                                 "on the page to open it. Ctrl-drag to select text.");
    // The numbers are the open project's tag tree: nothing to number before one exists.
    EXPECT_FALSE(toggle->isEnabled());
    openStored(currentProject());
    ASSERT_TRUE(toggle->isEnabled());
    toggle->click();
    EXPECT_TRUE(model.showReadingOrder());
    model.setShowReadingOrder(false);
    EXPECT_FALSE(toggle->isChecked());
}

// The picker gives way only down to what its titles need in the font they are drawn in, which
// the desktop may set after the bar was made: at the bar's least width no segment runs into the
// reading-order toggle.
TEST_F(CanvasBarTest, AtItsLeastWidthThePickersTitlesLeaveTheToggleAlone) {
    QFont larger = bar.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    bar.setFont(larger);
    bar.show();
    QCoreApplication::processEvents();
    bar.resize(bar.minimumSizeHint().width(), bar.sizeHint().height());
    QCoreApplication::processEvents();
    QAbstractButton* checked = segment("Checked output");
    const QRect title(checked->mapTo(&bar, QPoint()), checked->size());
    auto* toggle = part<QToolButton>("document.readingOrder");
    EXPECT_GE(checked->width(), checked->sizeHint().width()) << "the title is not cut";
    EXPECT_FALSE(title.intersects(toggle->geometry()));
}

} // namespace
} // namespace pelorin::test
