/*
 * Keeps one editable draft beside the stored transcript and moves between them through two steps:
 * load copies the selected line into the draft, and save checks the draft and writes it back
 * through the document model. Leaving a line, confirming, closing and creating the copy all pass
 * through save, so a draft that fails the checks stops them in one place. Counts and lists are
 * gathered afresh from the project on each call, so no second copy of the transcript can go stale.
 * start has to run first, since until then there is no selection and no draft.
 */
#include "Pelorin/model/drafting/OcrReviewModel.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace pelorin {

namespace {

// Gives a pointer to member rather than a value, so setCoordinate can write any of the box fields
// with a single assignment.
double OCRLine::*coordinateField(OcrReviewModel::Coordinate which) {
    using Coordinate = OcrReviewModel::Coordinate;
    switch (which) {
    case Coordinate::left:
        return &OCRLine::x;
    case Coordinate::bottom:
        return &OCRLine::y;
    case Coordinate::width:
        return &OCRLine::width;
    case Coordinate::height:
        return &OCRLine::height;
    }
    return &OCRLine::x;
}

} // namespace

OcrReviewModel::OcrReviewModel(DocumentModel& editor, std::function<void()> dismiss,
                               QObject* parent)
    : QObject(parent), editor_(editor), dismiss_(std::move(dismiss)) {
    // Stored lines are read from the document model on demand, so passing its signals on is enough
    // to refresh the sheet. The draft is not reloaded here, and typing in progress survives such a
    // change.
    for (auto input : {&DocumentModel::projectChanged, &DocumentModel::busyChanged,
                       &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, input, this, &OcrReviewModel::changed);
}

void OcrReviewModel::start() {
    const std::vector<Entry> all = lines();
    selected_ = all.empty() ? std::nullopt : std::optional<Uuid>(all.front().line.id);
    load();
    emit changed();
}

std::vector<OcrReviewModel::Entry> OcrReviewModel::lines() const {
    std::vector<Entry> all;
    const std::optional<LocalProject>& project = editor_.project();
    if (!project || !project->transcript)
        return all;
    for (const TranscriptPage& page : project->transcript->pages) {
        if (!page.lines)
            continue;
        for (const OCRLine& line : *page.lines)
            all.push_back({page.page, line});
    }
    return all;
}

// Returns a copy of the line with its page, so the result stays usable after the project changes.
// Lines are matched by id, not by position.
std::optional<OcrReviewModel::Entry> OcrReviewModel::find(const Uuid& id) const {
    const std::optional<LocalProject>& project = editor_.project();
    if (!project || !project->transcript)
        return std::nullopt;
    for (const TranscriptPage& page : project->transcript->pages) {
        if (!page.lines)
            continue;
        for (const OCRLine& line : *page.lines) {
            if (line.id == id)
                return Entry{page.page, line};
        }
    }
    return std::nullopt;
}

std::int64_t OcrReviewModel::selectedPage() const {
    if (!selected_)
        return 1;
    // The selected id can outlive its line when the project changes, and page 1 then stands in as
    // well.
    const std::optional<Entry> entry = find(*selected_);
    return entry ? entry->page : 1;
}

std::size_t OcrReviewModel::confirmedCount() const {
    const std::vector<Entry> all = lines();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [](const Entry& entry) { return entry.line.reviewed; }));
}

std::string OcrReviewModel::summary() const {
    const std::size_t total = lines().size();
    return std::to_string(confirmedCount()) + " of " + std::to_string(total) + " " +
           Text::plural(total, "line", "lines") +
           " confirmed \u00B7 compare every word and position with the scan";
}

std::optional<std::string> OcrReviewModel::pdfaLine() const {
    const std::optional<LocalProject>& project = editor_.project();
    if (!project || !project->inspection->pdfaClaim)
        return std::nullopt;
    return "This PDF claims " + project->inspection->pdfaClaim->label +
           ". A searchable copy adds fonts and text, which can invalidate that claim. The copy is "
           "checked when you validate it.";
}

std::string OcrReviewModel::rowCaption(const Entry& entry) {
    // The confidence is cut to a whole percent, computed at its own single precision so that a
    // stored 0.9 reads 90.
    const auto percent = static_cast<long long>(entry.line.confidence * 100.0f);
    return "Page " + std::to_string(entry.page) + " \u00B7 " + std::to_string(percent) +
           "% recognition confidence";
}

bool OcrReviewModel::canEdit() const {
    return editor_.canEdit();
}

bool OcrReviewModel::canCreate() const {
    const std::vector<Entry> all = lines();
    // all_of is true for an empty list, so the separate check for lines keeps an empty transcript
    // from counting as fully confirmed.
    return canEdit() && !all.empty() && std::all_of(all.begin(), all.end(), [](const Entry& entry) {
               return entry.line.reviewed;
           });
}

void OcrReviewModel::load() {
    // Cleared before the lookup, so an id that is no longer found leaves no draft instead of the
    // previous line's.
    draft_.reset();
    if (!selected_)
        return;
    if (std::optional<Entry> entry = find(*selected_))
        draft_ = std::move(entry->line);
}

void OcrReviewModel::select(std::optional<Uuid> id) {
    // Selecting the same line again must not reload it, or text typed but not yet saved would be
    // lost.
    if (id == selected_)
        return;
    // selected_ already names the new line when save runs, so the line being left is passed
    // explicitly. Without it save would look up the new line, see that the draft has another id,
    // write nothing and still return true, and load would then discard the edit.
    const std::optional<Uuid> previous = selected_;
    selected_ = std::move(id);
    if (save(false, previous, false)) {
        load();
    } else {
        // The draft and its error stay with the line they belong to.
        selected_ = previous;
        emit selectionRestored();
    }
    emit changed();
}

void OcrReviewModel::setText(std::string text) {
    if (!draft_)
        return;
    draft_->text = std::move(text);
    draft_->reviewed = false;
    emit draftEdited();
}

// Takes the number unchecked, so a field may hold an unusable value while it is being edited;
// acceptable judges it when the draft is saved.
void OcrReviewModel::setCoordinate(Coordinate which, double fraction) {
    if (!draft_)
        return;
    (*draft_).*coordinateField(which) = fraction;
    draft_->reviewed = false;
    emit draftEdited();
}

void OcrReviewModel::confirm() {
    // The result can be ignored because a refusal leaves its sentence in error_, which the signal
    // below brings to the sheet.
    save(true, std::nullopt, false);
    emit changed();
}

void OcrReviewModel::saveUnreviewed() {
    // Forced, so that an unchanged draft is written too; this is how a confirmed line goes back to
    // unconfirmed.
    save(false, std::nullopt, true);
    emit changed();
}

void OcrReviewModel::done() {
    if (save(false, std::nullopt, false)) {
        dismiss_();
        return;
    }
    emit changed();
}

void OcrReviewModel::createSearchableCopy() {
    if (!save(false, std::nullopt, false)) {
        emit changed();
        return;
    }
    // Read after the save, because a changed draft is written as unconfirmed and has to count
    // against the copy.
    const std::vector<Entry> all = lines();
    if (!std::all_of(all.begin(), all.end(),
                     [](const Entry& entry) { return entry.line.reviewed; })) {
        error_ = unconfirmedLines;
        emit changed();
        return;
    }
    editor_.createSearchableCopy();
    dismiss_();
}

bool OcrReviewModel::acceptable(const OCRLine& line) {
    const double box[] = {line.x, line.y, line.width, line.height};
    if (!std::all_of(std::begin(box), std::end(box),
                     [](double value) { return std::isfinite(value); }))
        return false;
    // Trimming serves the emptiness test, so text of spaces alone is refused. The tolerance
    // applies to the far edges only: x 0.5 with width 0.500005 ends at 1.000005 and passes, width
    // 0.50002 ends at 1.00002 and fails, and an x just below 0 fails at once.
    return !Text::trim(line.text).empty() && Text::graphemeCount(line.text) <= lineLimit &&
           line.x >= 0 && line.y >= 0 && line.width > 0 && line.height > 0 &&
           line.x + line.width <= 1 + edgeTolerance && line.y + line.height <= 1 + edgeTolerance;
}

// True means that nothing stands in the way of going on, not that something was written: a missing
// draft, a vanished line or a draft of another line also gives true.
bool OcrReviewModel::save(bool confirm, std::optional<Uuid> id, bool force) {
    if (!draft_)
        return true;
    const std::optional<Uuid> target = id ? id : selected_;
    if (!target)
        return true;
    const std::optional<Entry> stored = find(*target);
    if (!stored || draft_->id != stored->line.id)
        return true;
    // An unchanged draft is skipped before the checks. Otherwise merely moving through the list
    // would take the confirmation from confirmed lines, and a recognised line that fails the
    // checks could not be left.
    if (!confirm && !force && *draft_ == stored->line)
        return true;
    if (!acceptable(*draft_)) {
        error_ = invalidLine;
        return false;
    }
    // Any write without confirming leaves the line to be confirmed again.
    draft_->reviewed = confirm;
    error_.reset();
    // The text is written as typed, untrimmed.
    editor_.correctOCRLine(stored->page, *draft_);
    return true;
}

QString OcrReviewModel::percentText(double fraction, const QLocale& locale) {
    // 0.125 shows as 12.5, while 0.33333 shows as 33.3, so reading the shown text back gives 0.333
    // and not the stored fraction.
    return locale.toString(fraction * 100, 'f', 1);
}

std::optional<double> OcrReviewModel::percentFraction(const QString& typed, const QLocale& locale) {
    // A group separator is refused, so that "12.5" typed under a locale that groups with full
    // stops is not read as 125.
    QLocale strict(locale);
    // Combined with the locale's own options, so its other number settings stay in force.
    strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double percent = strict.toDouble(typed.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    // No range is enforced here: 150 becomes 1.5, which acceptable later refuses as a box
    // coordinate.
    return percent / 100;
}

} // namespace pelorin
