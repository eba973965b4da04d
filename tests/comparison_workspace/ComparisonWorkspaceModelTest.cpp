// The comparison sheet's model: what the recorded appearance comparison says of the document and
// of the page shown, the page bounds, and the difference picture run keyed by page and mode.

#include "Pelorin/model/review/ComparisonWorkspaceModel.h"

#include "core/base/LocalError.h"
#include "tests/comparison_workspace/ComparisonProjects.h"
#include "tests/model_document/ModelDoubles.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <sstream>

namespace pelorin::test {
namespace {

using Model = ComparisonWorkspaceModel;

// Documents drawn from their bytes: "<pages> <width>x<height>"; page n is n - 1 pixels wider,
// so each page's picture tells which page it shows. Other bytes are no readable PDF, and a
// width of 0 fails to render.
class DrawnPages final : public AppearancePages {
public:
    // Parsing alone decides whether the bytes count as a PDF: "3 4x5" gives three pages, the first
    // 4 wide and 5 high, while "not a PDF" fails at the first number and yields null. A width of 0
    // still opens, so that failure appears only when a page is drawn.
    std::unique_ptr<AppearanceDocument> open(SharedBytes bytes) override {
        std::istringstream text{std::string(textView(bytes.view()))};
        std::size_t pages = 0;
        int width = 0;
        int height = 0;
        char times = 0;
        if (!(text >> pages >> width >> times >> height) || times != 'x')
            return nullptr;
        return std::make_unique<Document>(pages, width, height);
    }
    // Writes the raster's size as text instead of an image, so a test can name the expected
    // picture. With a base width of 4, "png 5x4" can only be page 2.
    Bytes png(const AppearanceRaster& raster) override {
        const std::string text =
            "png " + std::to_string(raster.width) + "x" + std::to_string(raster.height);
        return Bytes(text.begin(), text.end());
    }

private:
    struct Document final : AppearanceDocument {
        Document(std::size_t count, int w, int h) : pages(count), width(w), height(h) {}
        std::size_t pageCount() override { return pages; }
        AppearanceRaster raster(std::size_t index) override {
            // Thrown while drawing, after the page count has been read, so it takes a different
            // path from a document that does not open.
            if (width == 0)
                throw LocalError::message("A PDF page could not be rendered for comparison.");
            AppearanceRaster drawn;
            // The index starts at zero: page 3 of a document 4 wide has index 2 and is drawn 6
            // wide.
            drawn.width = width + static_cast<int>(index);
            drawn.height = height;
            // Four bytes for each pixel, all of one value, so two pages of equal size are always
            // identical and only their sizes can differ.
            drawn.rgba.assign(static_cast<std::size_t>(drawn.width * drawn.height) * 4, 200);
            return drawn;
        }
        std::size_t pages;
        int width;
        int height;
    };
};

// Returns "none" when there is no picture, so a missing preview can be compared in the same way as
// a present one.
std::string pictureText(const Model& model) {
    return model.preview() ? std::string(textView(*model.preview())) : "none";
}

// Renders wait in the manual executor until a test runs them, so a test can change the page or
// mode, or destroy the model, while one is outstanding.
class ComparisonWorkspaceModelTest : public ::testing::Test {
protected:
    ManualExecutor executor;
    QLocale kept;

    // A locale that writes decimals with a comma: the page line keeps its full stop.
    void SetUp() override {
        // The default locale is shared by the whole process, so it is read before being replaced
        // and put back in TearDown for the tests that follow.
        kept = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(kept); }

    std::unique_ptr<Model> model(const LocalProject& project) {
        return std::make_unique<Model>(project, std::make_shared<DrawnPages>(), executor);
    }
    // Runs the oldest waiting render and delivers its result.
    void finishOne() {
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(executor.runNext()) << "no render was waiting";
        // The result reaches the model as a posted event, so running the job alone would not
        // change its state.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

// One recorded comparison, the page shown and what the model must say. An empty optional means the
// model must give no value there, not an empty text.
struct EvidenceCase {
    const char* name;
    std::optional<AppearanceComparison> comparison;
    int page;
    std::optional<std::string> label;
    std::optional<Model::Verdict> verdict;
    std::optional<std::string> pageLine;
    std::vector<std::int64_t> changedPages;
};

// Page 3 has 1,234 of 1,000,000 pixels changed, which is 0.1234% and prints as 0.123%. Page 7 has
// no changed pixel but is flagged for geometry, so both count as changed.
std::vector<PageAppearanceChange> tenPagesChangingThreeAndSeven() {
    std::vector<PageAppearanceChange> pages;
    for (std::int64_t page = 1; page <= 10; ++page)
        pages.push_back({page, page == 3 ? 1'234 : 0, 1'000'000, page == 7});
    return pages;
}

TEST_F(ComparisonWorkspaceModelTest, EvidenceLabelPageLineAndChangedPages) {
    const std::vector<PageAppearanceChange> ten = tenPagesChangingThreeAndSeven();
    // The label counts entries, not distinct pages: page 1 listed twice reads "1 of 2 pages",
    // although the page line uses only its first entry. With no pixels compared the divisor
    // becomes 1, so one changed pixel gives 100.000%. A status that is not recognised is labelled
    // unavailable, yet its page line and changed pages are still given.
    const EvidenceCase cases[] = {
        {"no comparison recorded", std::nullopt, 1, {}, {}, {}, {}},
        {"identical",
         recorded("identical", {{1, 0, 900, false}}),
         1,
         "Rendered appearance matches on every page",
         Model::Verdict::identical,
         "This page has identical rendered pixels.",
         {}},
        {"changed, on an unchanged page",
         recorded("changed", ten),
         1,
         "Visible changes on 2 of 10 pages",
         Model::Verdict::changed,
         "This page has identical rendered pixels.",
         {3, 7}},
        {"changed, three decimals of the share",
         recorded("changed", ten),
         3,
         "Visible changes on 2 of 10 pages",
         Model::Verdict::changed,
         "Page 3: 0.123% of rendered pixels changed",
         {3, 7}},
        {"geometry wins over the pixel counts",
         recorded("changed", {{2, 500, 900, true}}),
         2,
         "Visible changes on 1 of 1 page",
         Model::Verdict::changed,
         "This page's size, crop or rotation changed.",
         {2}},
        {"no pixels compared counts one",
         recorded("changed", {{1, 1, 0, false}}),
         1,
         "Visible changes on 1 of 1 page",
         Model::Verdict::changed,
         "Page 1: 100.000% of rendered pixels changed",
         {1}},
        {"the first entry of a page is used",
         recorded("changed", {{1, 0, 9, false}, {1, 9, 9, false}}),
         1,
         "Visible changes on 1 of 2 pages",
         Model::Verdict::changed,
         "This page has identical rendered pixels.",
         {1}},
        {"no entry for the page shown",
         recorded("changed", {{1, 5, 10, false}}),
         2,
         "Visible changes on 1 of 1 page",
         Model::Verdict::changed,
         std::nullopt,
         {1}},
        {"unavailable",
         recorded("unavailable", {}),
         1,
         "Appearance comparison unavailable",
         Model::Verdict::unavailable,
         std::nullopt,
         {}},
        {"another status",
         recorded("skipped", {{1, 4, 10, false}}),
         1,
         "Appearance comparison unavailable",
         Model::Verdict::unavailable,
         "Page 1: 40.000% of rendered pixels changed",
         {1}},
    };
    for (const EvidenceCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto shown = model(comparedProject(10, "10 4x4", "10 4x4", row.comparison));
        shown->setPage(row.page);
        const auto label = shown->evidenceLabel();
        // Text and verdict are taken out separately, so a missing label compares as an empty
        // optional in both checks.
        EXPECT_EQ(label ? std::optional(label->text) : std::nullopt, row.label);
        EXPECT_EQ(label ? std::optional(label->verdict) : std::nullopt, row.verdict);
        EXPECT_EQ(shown->pageLine(), row.pageLine);
        EXPECT_EQ(shown->changedPages(), row.changedPages);
    }
    // Before any validation there is no evidence at all.
    const auto unchecked = model(comparedProject(10, "10 4x4", std::nullopt));
    // Here the evidence itself is missing, whereas the first row above has evidence without a
    // comparison. The model must cope with both.
    EXPECT_FALSE(unchecked->evidenceLabel());
    EXPECT_FALSE(unchecked->pageLine());
    EXPECT_TRUE(unchecked->changedPages().empty());
}

TEST_F(ComparisonWorkspaceModelTest, PreviousAndNextStayWithinThePages) {
    struct Bounds {
        std::int64_t pages;
        int page;
        bool previous;
        bool next;
    };
    // The limit comes from the page count in the inspection: the drawn documents have three pages
    // in every row. With a count of 0 the model stays on page 1 and can move neither way.
    for (const Bounds& row :
         {Bounds{3, 1, false, true}, Bounds{3, 2, true, true}, Bounds{3, 3, true, false},
          Bounds{1, 1, false, false}, Bounds{0, 1, false, false}}) {
        SCOPED_TRACE(testing::Message() << row.page << " of " << row.pages);
        auto shown = model(comparedProject(row.pages, "3 4x4", "3 4x4"));
        shown->setPage(row.page);
        EXPECT_EQ(shown->canGoToPrevious(), row.previous);
        EXPECT_EQ(shown->canGoToNext(), row.next);
    }
    auto shown = model(comparedProject(3, "3 4x4", "3 4x4"));
    shown->goToPrevious();
    EXPECT_EQ(shown->page(), 1);
    shown->setPage(0);
    EXPECT_EQ(shown->page(), 1) << "no page before the first";
    // Three steps from page 1 of 3 go to 2, then 3, and the last one has no effect.
    shown->goToNext();
    shown->goToNext();
    shown->goToNext();
    EXPECT_EQ(shown->page(), 3);
}

TEST_F(ComparisonWorkspaceModelTest, ShowingChangesRendersTheCurrentPage) {
    auto shown = model(comparedProject(3, "3 4x4", "3 4x4"));
    EXPECT_EQ(executor.pending(), 0U) << "side by side renders nothing";
    // The page is chosen while still side by side, which starts nothing, so changing the mode
    // leaves exactly one run waiting.
    shown->setPage(2);
    shown->setMode(Model::Mode::changes);
    EXPECT_EQ(shown->previewKey(), "2-Changes");
    EXPECT_EQ(shown->previewState(), Model::PreviewState::rendering);
    ASSERT_EQ(executor.pending(), 1U);
    finishOne();
    EXPECT_EQ(shown->previewState(), Model::PreviewState::picture);
    EXPECT_EQ(pictureText(*shown), "png 5x4") << "page 2's picture";
    EXPECT_FALSE(shown->error());
}

// A render cannot be assumed to finish before the user moves on, so its result counts only if the
// page and mode it was started for are still the ones shown.
TEST_F(ComparisonWorkspaceModelTest, AResultForAFormerPageOrModeIsDropped) {
    struct Change {
        const char* name;
        std::function<void(Model&)> apply;
        // The picture of the run the change started, if it starts one.
        std::optional<std::string> next;
    };
    const Change changes[] = {
        {"the picker", [](Model& m) { m.setPage(3); }, "png 6x4"},
        {"the next-page button", [](Model& m) { m.goToNext(); }, "png 5x4"},
        {"side by side", [](Model& m) { m.setMode(Model::Mode::pages); }, std::nullopt},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        auto shown = model(comparedProject(3, "3 4x4", "3 4x4"));
        shown->setMode(Model::Mode::changes);
        // The run for page 1 is still waiting when the change is made, and finishOne() takes the
        // oldest job, so the outdated result arrives first.
        change.apply(*shown);
        finishOne();
        EXPECT_EQ(pictureText(*shown), "none") << "page 1's picture came back too late";
        if (!change.next) {
            EXPECT_EQ(executor.pending(), 0U);
            // Page and mode are now the same as for the dropped run, but its result was not kept,
            // so the page has to be rendered again.
            shown->setMode(Model::Mode::changes);
            EXPECT_EQ(shown->previewState(), Model::PreviewState::rendering)
                << "showing changes again starts a new run";
            finishOne();
            EXPECT_EQ(pictureText(*shown), "png 4x4");
            continue;
        }
        // The run for the new page is already waiting. The late result must not end the rendering
        // state, or the sheet would look finished with no picture.
        EXPECT_EQ(shown->previewState(), Model::PreviewState::rendering);
        finishOne();
        EXPECT_EQ(pictureText(*shown), *change.next);
    }
}

TEST_F(ComparisonWorkspaceModelTest, WhatTheUnavailablePreviewSays) {
    struct Case {
        const char* name;
        std::optional<std::string> output;
        std::string description;
    };
    // All rows show page 2. There the original is 5x4, and an output of "3 4x5" draws 5x5, so the
    // sizes differ. A missing page and an unreadable output give the same advice, while a failed
    // render passes on the message of the error thrown.
    const Case cases[] = {
        {"pages of different sizes", "3 4x5", std::string(Model::sizesDiffer)},
        {"a page the output lacks", "1 4x4", "Choose a page present in both PDFs."},
        {"an output that is no PDF", "not a PDF", "Choose a page present in both PDFs."},
        {"a page that cannot be rendered", "3 0x4",
         "A PDF page could not be rendered for comparison."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto shown = model(comparedProject(3, "3 4x4", row.output));
        shown->setPage(2);
        shown->setMode(Model::Mode::changes);
        finishOne();
        EXPECT_EQ(shown->previewState(), Model::PreviewState::unavailable);
        EXPECT_EQ(shown->unavailableDescription(), row.description);
        shown->setPage(1);
        // The error is cleared as soon as the new run starts, before that run has produced
        // anything.
        EXPECT_FALSE(shown->error()) << "the next run starts without the former failure";
        // Runs the job started by the page change, so none is left in the shared executor. The
        // next row would otherwise run this older job instead of its own.
        finishOne();
    }
}

// With nothing to compare, the preview is unavailable at once instead of after a run, and with no
// error to report it falls back to the text about differing sizes.
TEST_F(ComparisonWorkspaceModelTest, WithoutACheckedOutputNothingRenders) {
    auto shown = model(comparedProject(3, "3 4x4", std::nullopt));
    shown->setMode(Model::Mode::changes);
    shown->setPage(2);
    EXPECT_EQ(executor.pending(), 0U);
    EXPECT_EQ(shown->previewState(), Model::PreviewState::unavailable);
    EXPECT_EQ(shown->unavailableDescription(), Model::sizesDiffer);
}

TEST_F(ComparisonWorkspaceModelTest, AClosedSheetIgnoresItsLastRender) {
    auto shown = model(comparedProject(3, "3 4x4", "3 4x4"));
    shown->setMode(Model::Mode::changes);
    // Destroys the model while its render is still queued. The job stays in the queue, as
    // finishOne() requires one to be waiting, and then runs with no model left to receive the
    // result.
    shown.reset();
    finishOne(); // under the sanitizers, a result delivered to the gone model would be caught
}

} // namespace
} // namespace pelorin::test
