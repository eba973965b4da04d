/*
 * Drives a page-by-page comparison of a project's original with its candidate output, next to the
 * comparison already recorded in its evidence. The labels and page lines are read from that
 * record, while the difference picture is rendered on the executor when the mode is Changes.
 * Changing the page or mode calls restartPreview(), which gives the new state a fresh run number.
 * finishPreview() accepts only the result that carries the current number, so a slow older job
 * cannot replace a newer picture.
 */
#include "Pelorin/model/review/ComparisonWorkspaceModel.h"

#include "core/base/Text.h"
#include "core/evidence/VisualComparison.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <utility>

namespace pelorin {

namespace {

// The failure's sentence for the preview area.
std::string comparisonFailure(const std::exception_ptr& failure) {
    // An exception_ptr cannot be inspected directly; it has to be rethrown to reach its message.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "The difference preview could not be made.";
    }
}

// "Page %d: %.3f%% of rendered pixels changed", independent of the locale.
std::string changedShare(int page, std::int64_t changed, std::int64_t total) {
    // A total of zero is taken as one to avoid dividing by zero. 1234 changed pixels of 500000
    // give 0.2468, shown as "0.247%".
    const double percent = static_cast<double>(changed) /
                           static_cast<double>(std::max<std::int64_t>(total, 1)) * 100.0;
    // Ample room: even the largest 64-bit count times 100 has 21 digits before the point, plus the
    // point and three decimals.
    std::array<char, 64> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), percent,
                                       std::chars_format::fixed, 3);
    return "Page " + std::to_string(page) + ": " + std::string(digits.data(), written.ptr) +
           "% of rendered pixels changed";
}

} // namespace

ComparisonWorkspaceModel::ComparisonWorkspaceModel(LocalProject project,
                                                   std::shared_ptr<AppearancePages> pages,
                                                   Executor& executor, QObject* parent)
    : QObject(parent), project_(std::move(project)), pages_(std::move(pages)), executor_(executor) {
}

// The project must carry an inspection, as it is dereferenced here.
std::int64_t ComparisonWorkspaceModel::pageCount() const {
    return project_.inspection->pageCount;
}

void ComparisonWorkspaceModel::setPage(int page) {
    if (page < 1 || page == page_)
        return;
    // Stored before the signal and the restart, since both listeners and the new job read the page
    // from here. Pages count from 1, so lower numbers were turned away above.
    page_ = page;
    emit pageChanged();
    restartPreview();
}

void ComparisonWorkspaceModel::goToPrevious() {
    if (canGoToPrevious())
        setPage(page_ - 1);
}

void ComparisonWorkspaceModel::goToNext() {
    if (canGoToNext())
        setPage(page_ + 1);
}

void ComparisonWorkspaceModel::setMode(Mode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    emit modeChanged();
    restartPreview();
}

// The pointer refers into project_, so it is valid only as long as this object and that evidence
// are. Null means that no comparison was recorded.
const AppearanceComparison* ComparisonWorkspaceModel::comparison() const {
    if (!project_.evidence || !project_.evidence->appearanceComparison)
        return nullptr;
    return &*project_.evidence->appearanceComparison;
}

std::optional<ComparisonWorkspaceModel::EvidenceLabel>
ComparisonWorkspaceModel::evidenceLabel() const {
    // No record gives no label at all, whereas a record whose status is neither "identical" nor
    // "changed" gets the unavailable verdict.
    const AppearanceComparison* recorded = comparison();
    if (!recorded)
        return std::nullopt;
    if (recorded->status == "identical")
        return EvidenceLabel{Verdict::identical, "Rendered appearance matches on every page"};
    if (recorded->status == "changed")
        return EvidenceLabel{Verdict::changed,
                             "Visible changes on " + std::to_string(changedPages().size()) +
                                 " of " + Text::counted(recorded->pages.size(), "page", "pages")};
    return EvidenceLabel{Verdict::unavailable, "Appearance comparison unavailable"};
}

std::optional<std::string> ComparisonWorkspaceModel::pageLine() const {
    const AppearanceComparison* recorded = comparison();
    if (!recorded)
        return std::nullopt;
    // Entries are found by their page number, not by position, so a page missing from the record
    // gives no line instead of a neighbour's.
    const auto entry =
        std::ranges::find(recorded->pages, std::int64_t{page_}, &PageAppearanceChange::page);
    if (entry == recorded->pages.end())
        return std::nullopt;
    // Tested before the pixel counts: a page that was only resized, with zero changed pixels, must
    // not be called identical.
    if (entry->geometryChanged)
        return "This page's size, crop or rotation changed.";
    if (entry->changedPixels < 1)
        return "This page has identical rendered pixels.";
    return changedShare(page_, entry->changedPixels, entry->totalPixels);
}

std::vector<std::int64_t> ComparisonWorkspaceModel::changedPages() const {
    const AppearanceComparison* recorded = comparison();
    return recorded ? recorded->changedPages() : std::vector<std::int64_t>{};
}

std::string ComparisonWorkspaceModel::previewKey() const {
    return std::to_string(page_) + "-" + (mode_ == Mode::pages ? "Pages" : "Changes");
}

// A run in progress outranks the picture. Without either, the state is unavailable, and
// unavailableDescription() supplies the failure's sentence or, when nothing failed, the text about
// differing sizes.
ComparisonWorkspaceModel::PreviewState ComparisonWorkspaceModel::previewState() const {
    if (rendering_)
        return PreviewState::rendering;
    return preview_ ? PreviewState::picture : PreviewState::unavailable;
}

std::string ComparisonWorkspaceModel::unavailableDescription() const {
    return error_ ? *error_ : std::string(sizesDiffer);
}

void ComparisonWorkspaceModel::restartPreview() {
    // A new key abandons the run in progress: its result no longer belongs to what is shown.
    ++run_;
    // Tested after the number has moved on, so leaving the Changes mode also makes a late result
    // stale.
    if (mode_ != Mode::changes || !project_.candidate)
        return;
    rendering_ = true;
    preview_.reset();
    error_.reset();
    emit previewChanged();
    // The callbacks keep this copy, because run_ itself moves on with the next page or mode.
    const std::uint64_t run = run_;
    // The job gets its own copies of both documents and the page, and shares ownership of the page
    // source, so it does not depend on this object while it runs.
    auto picture = detached(executor_, [pages = pages_, source = project_.original,
                                        output = *project_.candidate, page = page_] {
        return VisualComparison::preview(*pages, source, output, page);
    });
    await(
        std::move(picture), this,
        [this, run](std::optional<Bytes> made) { finishPreview(run, std::move(made), {}); },
        [this, run](std::exception_ptr failure) {
            finishPreview(run, std::nullopt, comparisonFailure(failure));
        });
}

void ComparisonWorkspaceModel::finishPreview(std::uint64_t run, std::optional<Bytes> picture,
                                             std::optional<std::string> failure) {
    // If run 4 was started for page 2 and the move to page 3 made the number 5, the result of run
    // 4 ends here and leaves the state to run 5.
    if (run != run_)
        return;
    rendering_ = false;
    // A run can end with neither picture nor failure; both members are then empty and the preview
    // counts as unavailable.
    preview_ = std::move(picture);
    error_ = std::move(failure);
    emit previewChanged();
}

} // namespace pelorin
