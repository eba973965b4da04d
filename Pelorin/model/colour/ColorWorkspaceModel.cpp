/*
 * Holds an unsaved colour draft for the open document, measures contrast away from the calling
 * thread and turns the issues found into draft edits. The constructor copies the project's colour
 * edits; editing calls change only edits_, and save() hands that list to the host. check() starts
 * a numbered run whose result returns through finishCheck() or failCheck(), which ignore it if a
 * newer run has started or the workspace has closed. Values worked out from the draft and the
 * report are cached in derived_, so whatever changes edits_ or report_ must also call
 * forgetDerived().
 */
#include "Pelorin/model/colour/ColorWorkspaceModel.h"

#include "Pelorin/model/shell/FailureSentence.h"
#include "core/base/CancellationError.h"
#include "core/base/Text.h"
#include "core/checks/Contrast.h"
#include "core/checks/ContrastAudit.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

namespace pelorin {

namespace {

const char* const unreachableSuggestion = "Enter valid RGB colors. This contrast target may be "
                                          "unreachable against the chosen background.";

// The draft as a set of "id colour" texts: order and repeats do not count.
std::set<std::string> draftTexts(const std::vector<ColorEdit>& edits) {
    std::set<std::string> texts;
    for (const ColorEdit& edit : edits)
        texts.insert(edit.id + " " + edit.color);
    return texts;
}

// The colour the draft gives each instruction it edits: the first edit of an instruction
// gives it, as `current` finds it.
std::map<std::string_view, std::string_view> draftColors(const std::vector<ColorEdit>& edits) {
    std::map<std::string_view, std::string_view> draft;
    for (const ColorEdit& edit : edits)
        draft.try_emplace(edit.id, edit.color);
    return draft;
}

// Either letter case gives the same value: 'c' and 'C' both yield 12. Any other character yields
// no value, so that the caller can refuse the whole text.
std::optional<std::uint32_t> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

} // namespace

ColorWorkspaceModel::ColorWorkspaceModel(ColorWorkspaceHost& host, Executor& executor,
                                         ContrastMeasure measure, QObject* parent)
    : QObject(parent), host_(host), executor_(executor), measure_(std::move(measure)) {
    if (const std::optional<LocalProject>& project = host_.project(); project)
        edits_ = project->edits.colors.value_or(std::vector<ColorEdit>{});
    // The comparison base for changed(). It is not touched by the editing calls, so undoing each
    // edit by hand brings the draft back to unchanged.
    savedEdits_ = edits_;
    if (!colors().empty())
        selected_ = colors().front().id;
    // A host change only announces that the shown state may differ; the draft itself is read once,
    // above, so unsaved edits survive the announcement.
    host_.watch(*this, [this] { emit changedState(); });
}

ColorWorkspaceModel::~ColorWorkspaceModel() {
    checkCancellation_->cancel();
}

// Like the setters that follow, this returns without a signal when the value is the same, so a
// control that writes its value back on changedState cannot start an endless loop.
void ColorWorkspaceModel::setMode(Mode mode) {
    if (mode_ == mode)
        return;
    mode_ = mode;
    emit changedState();
}

void ColorWorkspaceModel::setSelected(std::optional<std::string> id) {
    if (selected_ == id)
        return;
    selected_ = std::move(id);
    emit changedState();
}

void ColorWorkspaceModel::setBackground(std::string value) {
    if (background_ == value)
        return;
    background_ = std::move(value);
    emit changedState();
}

// Changes neither the draft nor the report: suggest() reads the target and the background when it
// is called.
void ColorWorkspaceModel::setTarget(double value) {
    if (target_ == value)
        return;
    target_ = value;
    emit changedState();
}

void ColorWorkspaceModel::setChangeMatching(bool on) {
    if (changeMatching_ == on)
        return;
    changeMatching_ = on;
    emit changedState();
}

void ColorWorkspaceModel::setSelectedIssue(std::optional<std::string> id) {
    if (selectedIssue_ == id)
        return;
    selectedIssue_ = std::move(id);
    emit changedState();
}

void ColorWorkspaceModel::setSelectedGraphic(std::optional<std::string> id) {
    if (selectedGraphic_ == id)
        return;
    selectedGraphic_ = std::move(id);
    emit changedState();
}

// Gives the document's own colours, without the draft. The reference points into the host's
// project, or to a shared empty list when there is no project or no colour data, so don't keep it
// across a project change.
const std::vector<PDFColorInstruction>& ColorWorkspaceModel::colors() const {
    static const std::vector<PDFColorInstruction> none;
    const std::optional<LocalProject>& open = host_.project();
    if (!open || !open->inspection->colors)
        return none;
    return *open->inspection->colors;
}

// Looks the selection up by id each time and returns a copy; an id the open document doesn't have
// gives no value, which the editing calls treat as nothing to do.
std::optional<PDFColorInstruction> ColorWorkspaceModel::color() const {
    if (!selected_)
        return std::nullopt;
    for (const PDFColorInstruction& instruction : colors())
        if (instruction.id == *selected_)
            return instruction;
    return std::nullopt;
}

std::string ColorWorkspaceModel::current(const PDFColorInstruction& instruction) const {
    for (const ColorEdit& edit : edits_)
        if (edit.id == instruction.id)
            return edit.color;
    return instruction.color;
}

// Gives the one cache that drawnColors(), fix(), fixAll() and hasEdit() fill piece by piece on
// first use. A different inspection discards it here; draft and report changes are not noticed
// here and need forgetDerived().
ColorWorkspaceModel::Derived& ColorWorkspaceModel::derived() const {
    const std::optional<LocalProject>& open = host_.project();
    // Kept only while it belongs to the open document's inspection.
    if (derived_ && (!open || !derived_->inspection.sharesWith(open->inspection)))
        derived_.reset();
    if (!derived_) {
        derived_.emplace();
        if (open)
            derived_->inspection = open->inspection;
    }
    return *derived_;
}

const std::vector<PDFColorInstruction>& ColorWorkspaceModel::drawnColors() const {
    Derived& known = derived();
    if (!known.drawn) {
        // Indexed once so that each instruction needs one lookup instead of a walk through the
        // draft, as calling current() for each would cost.
        const auto draft = draftColors(edits_);
        std::vector<PDFColorInstruction> drawn = colors();
        for (PDFColorInstruction& instruction : drawn)
            if (const auto edited = draft.find(instruction.id); edited != draft.end())
                instruction.color = std::string(edited->second);
        known.drawn = std::move(drawn);
    }
    return *known.drawn;
}

// An instruction used on several pages is copied into the list of each page asked for, with its
// draft colour if it has one. The list is then kept under its page number.
const std::vector<PDFColorInstruction>& ColorWorkspaceModel::drawnColors(std::int64_t page) const {
    Derived& known = derived();
    const auto found = known.drawnOnPage.find(page);
    if (found != known.drawnOnPage.end())
        return found->second;
    // Made from the document's instructions, not from the whole drawn list: a page's issues do
    // not copy the instructions of every other page.
    const auto draft = draftColors(edits_);
    std::vector<PDFColorInstruction> onPage;
    for (const PDFColorInstruction& instruction : colors())
        if (std::find(instruction.pages.begin(), instruction.pages.end(), page) !=
            instruction.pages.end()) {
            onPage.push_back(instruction);
            if (const auto edited = draft.find(instruction.id); edited != draft.end())
                onPage.back().color = std::string(edited->second);
        }
    return known.drawnOnPage.emplace(page, std::move(onPage)).first->second;
}

std::optional<std::uint32_t> ColorWorkspaceModel::swatch(std::string_view hex) {
    // Read digit by digit: a sign, white space or "0x" is no colour here.
    if (hex.size() != 7)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : hex.substr(1)) {
        const std::optional<std::uint32_t> digit = hexDigit(c);
        if (!digit)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits: for "#1A2B3C" the value goes 1, 26, 418
        // and so on to 0x1A2B3C. Six digits reach 0xFFFFFF at most, so 32 bits cannot overflow.
        value = value * 16 + *digit;
    }
    return value;
}

// Compares contents, not history: a draft of a then b equals a saved list of b then a, and an edit
// that was added and removed again leaves nothing to save.
bool ColorWorkspaceModel::changed() const {
    return draftTexts(edits_) != draftTexts(savedEdits_);
}

// The id must not be a reference into edits_ itself, because erasing shifts the elements while it
// is still being compared. Callers pass ids from copies or from the document.
void ColorWorkspaceModel::removeEdits(const std::string& id) {
    std::erase_if(edits_, [&](const ColorEdit& edit) { return edit.id == id; });
    forgetDerived();
}

// The list is taken by value because it may come from fixAll(), whose result lives in the cache
// that removeEdits() forgets during the loop. Removing before adding keeps one edit per
// instruction; if the list repeats an id, its last edit stays.
void ColorWorkspaceModel::addToDraft(std::vector<ColorEdit> edits) {
    for (const ColorEdit& edit : edits) {
        removeEdits(edit.id);
        edits_.push_back(edit);
    }
    forgetDerived();
    emit changedState();
}

// Issues with the same page and foreground are fixed together. Two issues on page 3 in "#888888"
// share one key: the first call works out edits from both, and the second finds them in the cache.
// An issue whose group is not in the report is worked out alone and not cached.
std::vector<ColorEdit> ColorWorkspaceModel::fix(const ContrastIssue& issue) const {
    Derived& known = derived();
    if (!known.groups) {
        known.groups.emplace();
        if (report_)
            for (const ContrastIssue& other : report_->issues)
                (*known.groups)[{other.page, other.foreground}].push_back(other);
    }
    const std::pair<std::int64_t, std::string> group{issue.page, issue.foreground};
    const auto same = known.groups->find(group);
    // The issues of one page weigh only the instructions that apply there.
    if (same == known.groups->end())
        return ContrastAudit::fix({issue}, drawnColors(issue.page));
    const auto found = known.fixes.find(group);
    if (found != known.fixes.end())
        return found->second;
    return known.fixes.emplace(group, ContrastAudit::fix(same->second, drawnColors(issue.page)))
        .first->second;
}

// Weighs the whole report against the whole drawn list in one pass and keeps the result, an empty
// list before the first report. The reference holds only until the draft or the report changes.
const std::vector<ColorEdit>& ColorWorkspaceModel::fixAll() const {
    Derived& known = derived();
    if (!known.all)
        known.all =
            report_ ? ContrastAudit::fix(report_->issues, drawnColors()) : std::vector<ColorEdit>{};
    return *known.all;
}

std::vector<ColorEdit> ColorWorkspaceModel::fix(const GraphicIssue& issue) const {
    return ContrastAudit::fix(issue, drawnColors());
}

void ColorWorkspaceModel::check() {
    const std::optional<LocalProject>& open = host_.project();
    if (!open)
        return;
    // The checked output is measured with the colours its saved draft drew it with.
    const bool output = open->candidate.has_value();
    SharedBytes pdf = output ? *open->candidate : open->original;
    // The inspection goes to the worker whole: its graphic facts, tens of thousands in a long
    // document, are read there and not copied here.
    Shared<PDFInspection> inspection = open->inspection;
    // Filled from the project's edits rather than edits_, since unsaved changes are not in the
    // output being measured. For the original it stays empty: that file still has its own colours.
    std::map<std::string, std::string> drawn;
    if (output && open->edits.colors)
        for (const ColorEdit& edit : *open->edits.colors)
            drawn.insert_or_assign(edit.id, edit.color);
    auto flag = std::make_shared<CancellationFlag>();

    checkCancellation_ = flag;
    checking_ = true;
    setError(std::nullopt);
    // The number ties the callbacks to this run. If a second check starts, run_ becomes 2 and a
    // late result carrying 1 is dropped.
    const std::uint64_t run = ++run_;
    emit changedState();

    // The work captures its own copies and shared handles and never `this`, so it does not touch
    // the model's fields from the executor.
    auto measured = detached(executor_, [measure = measure_, pdf = std::move(pdf),
                                         inspection = std::move(inspection),
                                         drawn = std::move(drawn), flag] {
        static const std::vector<GraphicFact> none;
        const std::vector<GraphicFact>& facts = inspection->graphics ? *inspection->graphics : none;
        return measure(pdf, facts, drawn, [flag] { return flag->isCancelled(); });
    });
    await(
        std::move(measured), this,
        [this, run](const ContrastResults& results) { finishCheck(run, results); },
        [this, run](std::exception_ptr failure) { failCheck(run, std::move(failure)); });
}

// Only raises the flag. checking_ stays true until the measurement ends and failCheck() or
// finishCheck() clears it.
void ColorWorkspaceModel::cancelCheck() {
    checkCancellation_->cancel();
}

void ColorWorkspaceModel::finishCheck(std::uint64_t run, const ContrastResults& results) {
    if (run != run_ || closed_)
        return;
    report_ = results.report;
    graphics_ = results.graphics;
    // The cached groups and fixes were built from the previous report, so they must go before a
    // listener reads the new one.
    forgetDerived();
    selectedIssue_ =
        report_->issues.empty() ? std::nullopt : std::optional(report_->issues.front().id);
    selectedGraphic_ =
        graphics_->items.empty() ? std::nullopt : std::optional(graphics_->items.front().id());
    checking_ = false;
    emit reportChanged();
    emit changedState();
}

// An outdated failure returns before checking_ is cleared, since a newer run may still be going. A
// cancellation shows no error, and in either case the earlier report stays in place.
void ColorWorkspaceModel::failCheck(std::uint64_t run, std::exception_ptr failure) {
    if (run != run_ || closed_)
        return;
    checking_ = false;
    if (!isCancellation(failure))
        setError(
            localFailureSentence(failure, "A page could not be rendered for contrast checking."));
    emit changedState();
}

// Collects the places an instruction paints, by page. Bounds that give no rectangle are skipped,
// and a page without a usable one gets no entry.
PageRects ColorWorkspaceModel::rects(const PDFColorInstruction& instruction) const {
    PageRects found;
    const std::optional<LocalProject>& open = host_.project();
    if (!open || !open->inspection->graphics)
        return found;
    for (const GraphicFact& fact : *open->inspection->graphics) {
        if (fact.colorID != instruction.id)
            continue;
        if (const std::optional<PageRectangle> rect = ReadingGeometry::rect(fact.bounds))
            found[fact.page].push_back(*rect);
    }
    return found;
}

PageRects ColorWorkspaceModel::rects(const ContrastIssue& issue, std::u16string_view pageText,
                                     const ReadingGeometry::TextRects& lineRects) {
    // The issue's text is converted first so that the search and the ranges it returns use the
    // same UTF-16 units as the page text. Text that is not found gives an empty result.
    const std::vector<TextRange> found =
        ReadingGeometry::occurrences(Text::toUtf16(issue.text), pageText);
    if (found.empty())
        return {};
    return {{issue.page, lineRects(found.front())}};
}

// The issue's page always gets an entry, even when none of its boxes gives a rectangle.
PageRects ColorWorkspaceModel::rects(const GraphicIssue& issue) {
    std::vector<PageRectangle> boxes;
    for (const std::vector<double>& box : issue.boxes)
        if (const std::optional<PageRectangle> rect = ReadingGeometry::rect(box))
            boxes.push_back(*rect);
    return {{issue.page, std::move(boxes)}};
}

std::optional<ContrastIssue> ColorWorkspaceModel::issue() const {
    if (!report_ || !selectedIssue_)
        return std::nullopt;
    for (const ContrastIssue& candidate : report_->issues)
        if (candidate.id == *selectedIssue_)
            return candidate;
    return std::nullopt;
}

std::optional<GraphicIssue> ColorWorkspaceModel::graphic() const {
    if (!graphics_ || !selectedGraphic_)
        return std::nullopt;
    for (const GraphicIssue& candidate : graphics_->items)
        if (candidate.id() == *selectedGraphic_)
            return candidate;
    return std::nullopt;
}

void ColorWorkspaceModel::setReplacement(const std::string& typed) {
    const std::optional<PDFColorInstruction> instruction = color();
    if (!instruction)
        return;
    removeEdits(instruction->id);
    // Kept as typed, upper-cased; a text that is no colour is refused only when saving.
    std::string upper = Text::uppercased(typed);
    // Compared with the document's colour, not the earlier draft: typing "#ff0000" over a document
    // colour of "#FF0000" just removes the edit, so the draft holds no edit without effect.
    if (upper != instruction->color)
        edits_.push_back({instruction->id, std::move(upper)});
    forgetDerived();
    emit changedState();
}

void ColorWorkspaceModel::suggest() {
    const std::optional<PDFColorInstruction> instruction = color();
    if (!instruction)
        return;
    // Starts from the colour as drafted, so a repeated call builds on the earlier suggestion. When
    // there is none, the draft is left as it was.
    const std::optional<std::string> suggestion =
        Contrast::suggestion(current(*instruction), background_, target_);
    if (!suggestion) {
        setError(unreachableSuggestion);
        return;
    }
    for (const PDFColorInstruction& other : colors()) {
        // Matching goes by the document's colour and usage, whatever the draft says. Two
        // instructions of "#777777" with the same usage both change, even if one was already
        // drafted as "#555555".
        const bool chosen =
            changeMatching_ ? other.color == instruction->color && other.usage == instruction->usage
                            : other.id == instruction->id;
        if (!chosen)
            continue;
        removeEdits(other.id);
        if (*suggestion != other.color)
            edits_.push_back({other.id, *suggestion});
    }
    forgetDerived();
    setError(std::nullopt);
    emit changedState();
}

void ColorWorkspaceModel::resetInstruction() {
    if (const std::optional<PDFColorInstruction> instruction = color()) {
        removeEdits(instruction->id);
        emit changedState();
    }
}

// The ids are gathered into a set on first use, so asking for each instruction in turn doesn't
// walk the draft every time.
bool ColorWorkspaceModel::hasEdit(const std::string& id) const {
    Derived& known = derived();
    if (!known.edited) {
        known.edited.emplace();
        for (const ColorEdit& edit : edits_)
            known.edited->insert(edit.id);
    }
    return known.edited->contains(id);
}

bool ColorWorkspaceModel::isDismissed(const GraphicIssue& issue) const {
    const std::optional<LocalProject>& open = host_.project();
    if (!open || !open->dismissedGraphics)
        return false;
    const std::vector<std::string>& dismissed = *open->dismissedGraphics;
    return std::find(dismissed.begin(), dismissed.end(), issue.id()) != dismissed.end();
}

// Emits nothing itself: the host owns the dismissed list, and the new state is announced through
// the callback given to watch().
void ColorWorkspaceModel::toggleDismissed(const GraphicIssue& issue) {
    host_.setGraphicDismissed(issue.id(), !isDismissed(issue));
}

void ColorWorkspaceModel::save() {
    if (!changed()) {
        close();
        return;
    }
    try {
        // The host receives a copy, so when it refuses the edits the draft is intact and the
        // workspace stays open with the error shown.
        host_.applyColors(edits_);
    } catch (const std::exception& failure) {
        setError(failure.what());
        return;
    }
    close();
}

void ColorWorkspaceModel::cancel() {
    if (changed())
        setConfirmCancel(true);
    else
        close();
}

// Nothing needs undoing, because the draft never reached the host.
void ColorWorkspaceModel::discard() {
    setConfirmCancel(false);
    close();
}

void ColorWorkspaceModel::keepEditing() {
    setConfirmCancel(false);
}

// closed_ is set before anything else so that a result arriving after this is ignored, even if the
// measurement finished before it saw the cancelled flag.
void ColorWorkspaceModel::close() {
    closed_ = true;
    checkCancellation_->cancel();
    emit closeRequested();
}

// Errors have their own signal, so callers still emit changedState for whatever else they changed.
void ColorWorkspaceModel::setError(std::optional<std::string> value) {
    if (error_ == value)
        return;
    error_ = std::move(value);
    emit errorChanged();
}

void ColorWorkspaceModel::setConfirmCancel(bool value) {
    if (confirmCancel_ == value)
        return;
    confirmCancel_ = value;
    emit confirmCancelChanged();
}

} // namespace pelorin
