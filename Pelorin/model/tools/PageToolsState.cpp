/*
 * Holds the editing state behind the page tools sheet: a plan, a selection and an error line, with
 * the document's facts read from the host. The button actions that alter the plan pass through
 * `edit`, which clears the error, applies the change and signals once. The enabling rules are
 * computed on request from the plan, the selection and the host, so listeners ask again after
 * `changed()`. Creating a copy validates the plan first, then passes it to the host and closes.
 */
#include "Pelorin/model/tools/PageToolsState.h"

#include "Pelorin/model/tools/PageToolsHost.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <utility>

namespace pelorin {

namespace {

// Clockwise turns the workspace adds: a quarter left is three quarters right.
constexpr std::int64_t quarterLeft = 270;
constexpr std::int64_t quarterRight = 90;

// Zero without a project, which makes the constructor and `startOver` build a plan for zero pages.
std::int64_t projectPageCount(const std::optional<LocalProject>& project) {
    return project ? project->inspection->pageCount : 0;
}

} // namespace

PageToolsState::PageToolsState(PageToolsHost& host, std::function<void()> close, QObject* parent)
    : QObject(parent), host_(host), close_(std::move(close)),
      plan_(projectPageCount(host.project())) {
    // Passing this object as the receiver ends the calls at its destruction, so the captured
    // pointer is not used afterwards.
    host_.watch(*this, [this] { emit changed(); });
}

bool PageToolsState::tagged() const {
    const std::optional<LocalProject>& project = host_.project();
    return project && !project->inspection->nodes.empty();
}

bool PageToolsState::hasFields() const {
    const std::optional<LocalProject>& project = host_.project();
    return project && !project->inspection->forms.empty();
}

std::int64_t PageToolsState::sourcePageCount() const {
    return projectPageCount(host_.project());
}

std::string PageToolsState::explanation() const {
    // A document with both tags and fields gets the wording about tags.
    if (tagged() || hasFields()) {
        const bool tags = tagged();
        return std::string("This PDF has ") + (tags ? "tags" : "form fields") +
               ", so pages can only be rotated here. Removing or moving them would break " +
               (tags ? "its tags" : "its fields") +
               ". Make those changes in the source, or before tagging.";
    }
    return "Rotate, remove or move pages, or keep only the ones you select. This creates a new "
           "project and leaves the original unchanged. Bookmarks and links to removed pages go "
           "with them, and page labels are cleared, so check navigation afterward.";
}

std::string PageToolsState::summary() const {
    const auto pages = sourcePageCount();
    // With 5 source pages, 3 left in the plan and 2 selected, this reads "3 of 5 pages kept · 2
    // selected".
    return std::to_string(plan_.entries().size()) + " of " + std::to_string(pages) + " " +
           Text::plural(pages, "page", "pages") + " kept \u00B7 " +
           std::to_string(selection_.size()) + " selected";
}

bool PageToolsState::rowEnabled() const {
    return !selection_.empty() || plan_.hasChanges();
}

bool PageToolsState::canRemove() const {
    // Selecting all 3 of 3 remaining pages turns this off, since removing them would leave no
    // page. The same limit suits `canKeep`, where keeping all 3 would drop nothing.
    return rowEnabled() && selection_.size() < plan_.entries().size();
}

bool PageToolsState::canKeep() const {
    return canRemove();
}

bool PageToolsState::canStartOver() const {
    return plan_.hasChanges();
}

bool PageToolsState::canCreate() const {
    return plan_.hasChanges() && host_.canEdit();
}

void PageToolsState::select(std::set<std::int64_t> pages) {
    // An equal set emits nothing, so a listener that writes the same selection back during
    // `changed()` does not start a loop.
    if (pages == selection_)
        return;
    selection_ = std::move(pages);
    emit changed();
}

void PageToolsState::edit(const std::function<void()>& change) {
    error_.reset();
    // Runs before the single signal, so listeners see the finished state even when a change
    // touches both plan and selection.
    change();
    emit changed();
}

void PageToolsState::rotateLeft() {
    edit([this] { plan_.rotate(selection_, quarterLeft); });
}

void PageToolsState::rotateRight() {
    edit([this] { plan_.rotate(selection_, quarterRight); });
}

void PageToolsState::moveUp() {
    edit([this] { plan_.move(selection_, -1); });
}

void PageToolsState::moveDown() {
    edit([this] { plan_.move(selection_, 1); });
}

void PageToolsState::remove() {
    edit([this] {
        plan_.remove(selection_);
        // Removed pages left in the selection would still be counted by `summary` and `canRemove`.
        selection_.clear();
    });
}

void PageToolsState::keepSelected() {
    edit([this] { plan_.keep(selection_); });
}

void PageToolsState::startOver() {
    edit([this] {
        selection_.clear();
        // Takes the page count from the host again, not the one read at construction.
        plan_ = PagePlan(sourcePageCount());
    });
}

void PageToolsState::create() {
    if (!canCreate())
        return;
    try {
        // A refusal arrives as a LocalError; its text becomes the error line, and neither the
        // host's copy nor the close callback is reached.
        plan_.validate();
    } catch (const LocalError& refused) {
        error_ = refused.what();
        emit changed();
        return;
    }
    host_.createPageCopy(plan_);
    // Comes last because the callback dismisses the sheet, so no member is touched after it.
    close_();
}

void PageToolsState::cancel() {
    close_();
}

} // namespace pelorin
