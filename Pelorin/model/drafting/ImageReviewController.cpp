/*
 * Drives the review of a PDF's images and formulas: it locates them, reads text in the images,
 * drafts descriptions and hands confirmed ones to the accept callback. Slow work runs on the
 * executor over copied inputs, and its callbacks compare their run number before they touch any
 * state. Regions must be located before a scan or drafting run can start, since both work from
 * them. Drafts, analyses and accepted texts are kept in separate maps, so a text counts as
 * accepted only while it equals what was last confirmed under its key.
 */
#include "Pelorin/model/drafting/ImageReviewController.h"

#include "Pelorin/model/shell/FailureSentence.h"
#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/recognition/ImageDescriptionDraft.h"
#include "core/recognition/LocalDescriptionModel.h"
#include "core/recognition/MathSpeech.h"
#include "core/structure/StructureRow.h"

#include <utility>

namespace pelorin {

namespace {

// White space alone counts as no text: it cannot be accepted and does not hold up closing.
bool isBlank(const std::string& text) {
    return Text::trim(text).empty();
}

// An image tagged with another role must have that role changed before it can take a description;
// imageHint says so.
bool takesDescription(const StructureItem& item) {
    return item.role == "Figure" || item.role == "Formula";
}

} // namespace

ImageReviewController::ImageReviewController(SharedBytes data, std::vector<StructureItem> plan,
                                             ElementLabel label, EditingAllowed canEdit,
                                             Accept accept, ImageReviewServices services,
                                             QObject* parent)
    : QObject(parent), data_(std::move(data)), plan_(std::move(plan)), label_(std::move(label)),
      canEdit_(std::move(canEdit)), accept_(std::move(accept)), services_(std::move(services)) {}

// Tasks still on the executor hold their own data and flag, so they do not need this object;
// cancelling tells them to stop early.
ImageReviewController::~ImageReviewController() {
    cancellation_->cancel();
}

// Elements are looked up in the plan on each request, so new tags take effect at once. Drafts and
// accepted texts stay, as they are keyed by id.
void ImageReviewController::setPlan(std::vector<StructureItem> plan) {
    plan_ = std::move(plan);
    emit changed();
}

void ImageReviewController::setTab(Tab tab) {
    tab_ = tab;
    emit changed();
}

// Starts two independent tasks whose results may arrive in either order. If the availability read
// fails, the gate stays unread and modelNotice shows nothing.
void ImageReviewController::open() {
    // The model's availability read may wait on a server, so it is taken off the GUI thread.
    await(
        detached(services_.executor,
                 [model = services_.model] {
                     return model ? model->availability() : LanguageModelAvailability::unavailable;
                 }),
        this,
        [this](LanguageModelAvailability availability) {
            // This task belongs to no numbered run, so the closed flag is what keeps a late answer
            // out.
            if (closed_)
                return;
            readGate(availability);
            emit changed();
        },
        [](const std::exception_ptr&) {});
    load();
}

// No sentence means the model can be used; modelNotice words its text by that.
void ImageReviewController::readGate(LanguageModelAvailability availability) {
    gateRead_ = true;
    modelReason_ = unavailableSentence(availability);
}

// Each run gets a fresh flag, so an earlier stop does not carry over, and a new number that sets
// its callbacks apart from those of older runs. Callers must read run_ after this call, not
// before.
std::shared_ptr<CancellationFlag> ImageReviewController::startRun(const char* progress,
                                                                  bool clearMessage) {
    cancellation_ = std::make_shared<CancellationFlag>();
    ++run_;
    running_ = true;
    progress_ = progress;
    if (clearMessage)
        message_.reset();
    emit changed();
    return cancellation_;
}

void ImageReviewController::finishRun() {
    running_ = false;
    emit changed();
}

// Keeps the current message, unlike the scan and drafting runs, which clear it.
void ImageReviewController::load() {
    auto flag = startRun(locatingProgress, false);
    const std::uint64_t run = run_;
    await(
        detached(services_.executor,
                 [locate = services_.locate, data = data_, flag] {
                     // A run stopped while it was still queued ends here, before the PDF is
                     // searched.
                     flag->check();
                     return locate(data.view(), *flag);
                 }),
        this,
        [this, run, flag](const ReviewRegions& found) {
            if (!current(run))
                return;
            // The search may complete although a stop was asked for; its result is then dropped,
            // but the run still has to be finished.
            if (!flag->isCancelled())
                regions_ = found;
            finishRun();
        },
        [this, run](const std::exception_ptr& failure) {
            if (!current(run))
                return;
            // Stopping the search is not reported as a failure.
            if (!isCancellation(failure))
                message_ = localFailureSentence(failure, unexpectedFailure);
            finishRun();
        });
}

// Only raises the flag. The run stays marked as running until its callback arrives and finishes
// it.
void ImageReviewController::stop() {
    cancellation_->cancel();
}

void ImageReviewController::close() {
    stop();
    closed_ = true;
}

// Copies everything the task needs on the calling thread, so the task touches no member. It picks
// up the flag of the latest run, so startRun must come first.
QFuture<ImageReviewController::Analysed> ImageReviewController::analysed(bool readModel) {
    std::vector<ImageRegion> regions = regions_ ? regions_->regions : std::vector<ImageRegion>{};
    return detached(services_.executor, [analyze = services_.analyze, model = services_.model,
                                         data = data_, regions = std::move(regions),
                                         flag = cancellation_, readModel] {
        // Availability starts as unavailable and is replaced only when the caller asks for it; the
        // text scan ignores this value.
        Analysed result{analyze(data.view(), regions, true, [flag] { flag->check(); }),
                        LanguageModelAvailability::unavailable};
        // Checked again because the availability read may itself wait on a server.
        flag->check();
        if (readModel && model)
            result.availability = model->availability();
        return result;
    });
}

// Replaces the whole earlier set. If two analyses share a region id, the later one stays.
void ImageReviewController::storeAnalyses(const std::vector<ImageAnalysis>& analyses) {
    analyses_.clear();
    for (const ImageAnalysis& analysis : analyses)
        analyses_.insert_or_assign(analysis.regionID, analysis);
}

void ImageReviewController::runTextScan() {
    if (!canRun())
        return;
    startRun(checkingProgress, true);
    const std::uint64_t run = run_;
    await(
        analysed(false), this,
        [this, run, flag = cancellation_](const Analysed& result) {
            if (!current(run))
                return;
            // A cancelled scan leaves the analyses of an earlier run in place.
            if (flag->isCancelled())
                message_ = cancelled;
            else
                storeAnalyses(result.analyses);
            finishRun();
        },
        [this, run](const std::exception_ptr& failure) {
            if (!current(run))
                return;
            if (isCancellation(failure)) {
                message_ = cancelled;
            } else {
                // After a real failure no older result is shown as current, and textHeader goes
                // back to "Not checked yet".
                analyses_.clear();
                message_ = localFailureSentence(failure, unexpectedFailure);
            }
            finishRun();
        });
}

// Analyses every region first, then drafts them one by one. The availability is read afresh in the
// same task, so the gate reflects this run and not the moment the review was opened.
void ImageReviewController::runDrafts() {
    if (!canRun())
        return;
    auto flag = startRun(readingProgress, true);
    const std::uint64_t run = run_;
    await(
        analysed(true), this,
        [this, run, flag](const Analysed& result) {
            if (!current(run))
                return;
            storeAnalyses(result.analyses);
            readGate(result.availability);
            draftFrom(0, run, flag);
        },
        [this, run](const std::exception_ptr& failure) { failDrafting(run, failure); });
}

// Works through the regions from `index`. Regions that need no model are settled inside the loop;
// the first that does sends a request and returns, and its callback continues at index + 1. With
// three regions where only the second has evidence and the model is usable, region 0 is stored
// empty, region 1 is sent, and the callback resumes at 2.
void ImageReviewController::draftFrom(std::size_t index, std::uint64_t run,
                                      std::shared_ptr<CancellationFlag> flag) {
    // Needs located regions; canRun made sure of them before the run began.
    const std::vector<ImageRegion>& regions = regions_->regions;
    for (; index < regions.size(); ++index) {
        if (flag->isCancelled())
            return failDrafting(run, std::make_exception_ptr(CancellationError()));
        const ImageRegion& region = regions[index];
        const auto analysis = analyses_.find(region.id);
        // A region the analysis gave nothing for is passed over and not marked as drafted.
        if (analysis == analyses_.end())
            continue;
        std::optional<std::string> evidence =
            ImageDescriptionDraft::compose(analysis->second, region.nearbyText);
        // Without evidence there is nothing to send, and without a model the evidence itself
        // becomes the draft.
        if (!evidence || !modelUsable()) {
            storeDraft(region.id, evidence);
            continue;
        }
        // The model gets at most maximumEvidence graphemes, while the failure callback keeps the
        // full evidence as its fallback.
        progress_ = writingProgress;
        emit changed();
        // One request at a time: the next region is drafted only once this one has answered.
        await(
            detached(services_.executor,
                     [model = services_.model, flag,
                      sent = Text::graphemePrefix(*evidence, maximumEvidence)] {
                         return LocalDescriptionModel::draft(*model, sent, *flag);
                     }),
            this,
            [this, run, flag, index, id = region.id](const std::string& text) {
                if (!current(run))
                    return;
                // An answer that arrives after a stop is not stored.
                if (flag->isCancelled())
                    return failDrafting(run, std::make_exception_ptr(CancellationError()));
                storeDraft(id, text);
                draftFrom(index + 1, run, flag);
            },
            [this, run, flag, index, id = region.id,
             evidence = *evidence](const std::exception_ptr& failure) {
                if (!current(run))
                    return;
                // The flag is read as well, since a stopped request may fail with some other
                // error.
                if (isCancellation(failure) || flag->isCancelled())
                    return failDrafting(run, failure);
                // A model failure costs only this region its wording: the evidence becomes the
                // draft and the run goes on. The message stays up through later successes, and a
                // later failure replaces it.
                message_ = localFailureSentence(failure, unexpectedFailure) + modelFallback;
                storeDraft(id, evidence);
                draftFrom(index + 1, run, flag);
            });
        return;
    }
    finishRun();
}

void ImageReviewController::storeDraft(const std::string& regionID,
                                       const std::optional<std::string>& text) {
    // Marked even when an existing text is kept or there is no evidence, because draftNote bases
    // its note on this mark.
    drafted_.insert(regionID);
    // Drafting never replaces a description that is already there.
    if (const auto existing = drafts_.find(regionID);
        existing != drafts_.end() && !existing->second.empty())
        return;
    // An empty entry stands for a region without usable evidence. A text typed while the model was
    // answering has already been kept by the check above.
    drafts_[regionID] = text.value_or(std::string());
    // No redraw here: the run goes on with the next region at once and shows everything it stored
    // when it next waits for the model or ends, so drafting many images at a time redraws once.
}

// Ends the run early; drafts and analyses stored so far remain.
void ImageReviewController::failDrafting(std::uint64_t run, const std::exception_ptr& failure) {
    if (!current(run))
        return;
    message_ = isCancellation(failure) ? std::string(cancelled)
                                       : localFailureSentence(failure, unexpectedFailure);
    finishRun();
}

// Shared by images and formulas. The key under which the text is remembered is the region id for
// an image and the element id for a formula, while the accept callback gets the element id in both
// cases.
void ImageReviewController::confirm(const std::string& key,
                                    const std::optional<StructureItem>& element,
                                    const std::string& text) {
    if (!element)
        return;
    // Asked again here, as editing may have become unavailable since the button was enabled.
    if (!canEdit_()) {
        message_ = editingUnavailable;
        emit changed();
        return;
    }
    try {
        // Must come before the text is recorded: if it throws LocalError, the description still
        // counts as unaccepted and the sentence is shown.
        accept_(element->id, text);
        accepted_[key] = text;
        message_.reset();
    } catch (const LocalError& error) {
        message_ = error.sentence();
    }
    emit changed();
}

// Counts texts that closing would lose. If "A tree" was accepted unchanged, "Map" was accepted and
// then edited to "Town map", and a third draft is blank, the count is 1.
int ImageReviewController::unaccepted() const {
    int count = 0;
    const auto countIn = [&](const std::map<std::string, std::string>& texts) {
        for (const auto& [key, text] : texts) {
            const auto accepted = accepted_.find(key);
            if (!isBlank(text) && (accepted == accepted_.end() || accepted->second != text))
                ++count;
        }
    };
    countIn(drafts_);
    countIn(formulaDrafts_);
    return count;
}

std::optional<std::string> ImageReviewController::closeQuestion() const {
    const int count = unaccepted();
    if (count < 1)
        return std::nullopt;
    return "Close without accepting " + Text::counted(count, "description", "descriptions") + "?";
}

std::optional<std::string> ImageReviewController::modelNotice() const {
    if (!gateRead_)
        return std::nullopt;
    if (modelReason_)
        return "The on-device writing model is not in use: " + *modelReason_ +
               " Drafts below come from Tesseract and nearby text only. There is no cloud "
               "fallback.";
    return std::string("Drafts use Tesseract and the on-device model. Nothing leaves this "
                       "computer.");
}

// Reads "0 images found" until the regions are located.
std::string ImageReviewController::imagesHeader() const {
    const auto count = static_cast<std::int64_t>(regions_ ? regions_->regions.size() : 0);
    return Text::counted(count, "image", "images") + " found";
}

std::string ImageReviewController::draftButton() const {
    return analyses_.empty() ? "Draft descriptions" : "Draft again";
}

// Guards both kinds of run: one at a time, and only with at least one located region, which
// draftFrom depends on.
bool ImageReviewController::canRun() const {
    return !running_ && regions_ && !regions_->regions.empty() && canEdit_();
}

bool ImageReviewController::showsNoImages() const {
    return regions_ && regions_->regions.empty();
}

std::optional<StructureItem> ImageReviewController::element(const ImageRegion& region) const {
    return region.element(plan_);
}

std::string ImageReviewController::roleText(const ImageRegion& region) const {
    const std::optional<StructureItem> item = element(region);
    return item ? StructureRow::name(item->role) : std::string("Not tagged yet");
}

// A region never drafted and one drafted without evidence both give an empty string; draftNote
// tells them apart.
std::string ImageReviewController::draft(const std::string& regionID) const {
    const auto found = drafts_.find(regionID);
    return found == drafts_.end() ? std::string() : found->second;
}

// Does not mark the region as drafted, so text typed by the user alone carries no draft note.
void ImageReviewController::setDraft(const std::string& regionID, const std::string& text) {
    drafts_[regionID] = text;
    emit changed();
}

std::optional<std::string> ImageReviewController::draftNote(const ImageRegion& region) const {
    if (drafted_.count(region.id) == 0)
        return std::nullopt;
    if (draft(region.id).empty())
        return std::string("No usable evidence. Write this description yourself.");
    return std::string("Draft, not reviewed. Tesseract can be wrong; check it against the image.");
}

// Gives the reason an image cannot take a description, or nothing when its element has a fitting
// role.
std::optional<std::string> ImageReviewController::imageHint(const ImageRegion& region) const {
    const std::optional<StructureItem> item = element(region);
    if (!item)
        return std::string("Tag this image in the structure workspace to add a description.");
    if (!takesDescription(*item))
        return std::string(
            "Change this element's role to Figure in the structure workspace to add a "
            "description.");
    return std::nullopt;
}

bool ImageReviewController::canAccept(const ImageRegion& region) const {
    const std::optional<StructureItem> item = element(region);
    return item && takesDescription(*item) && !isBlank(draft(region.id)) && canEdit_();
}

// Compares the text as well as the key, so editing an accepted description makes it unaccepted,
// and restoring the same wording makes it accepted again.
bool ImageReviewController::isAccepted(const std::string& key, const std::string& text) const {
    const auto found = accepted_.find(key);
    return found != accepted_.end() && found->second == text;
}

void ImageReviewController::acceptImage(const ImageRegion& region) {
    confirm(region.id, element(region), draft(region.id));
}

// Keeps the order of the located regions; those without an analysis are left out.
std::vector<ImageRegion> ImageReviewController::textImages() const {
    std::vector<ImageRegion> found;
    if (!regions_)
        return found;
    for (const ImageRegion& region : regions_->regions)
        if (const auto analysis = analyses_.find(region.id);
            analysis != analyses_.end() && analysis->second.containsText())
            found.push_back(region);
    return found;
}

std::string ImageReviewController::textHeader() const {
    if (analyses_.empty())
        return "Not checked yet";
    return std::to_string(textImages().size()) + " of " +
           std::to_string(regions_ ? regions_->regions.size() : 0) + " images contain text";
}

std::string ImageReviewController::recognizedText(const std::string& regionID) const {
    const auto found = analyses_.find(regionID);
    return found == analyses_.end() ? std::string() : found->second.recognizedText();
}

// Replaces any draft already there, unlike storeDraft, because the user asked for it. An untagged
// image is left alone, as it has no element to describe.
void ImageReviewController::writeAsDescription(const ImageRegion& region) {
    if (!element(region))
        return;
    drafts_[region.id] = recognizedText(region.id);
    drafted_.insert(region.id);
    // Also announces the change, so the new draft needs no signal of its own.
    setTab(Tab::images);
}

std::vector<StructureItem> ImageReviewController::formulas() const {
    std::vector<StructureItem> found;
    for (const StructureItem& item : plan_)
        if (item.role == "Formula")
            found.push_back(item);
    return found;
}

// Prefers the formula text found in the PDF and falls back to the element's label, also while the
// regions are still unknown.
std::string ImageReviewController::formulaSource(const StructureItem& item) const {
    if (regions_)
        if (const auto found = regions_->formulas.find(item.id); found != regions_->formulas.end())
            return found->second;
    return label_(item);
}

std::string ImageReviewController::formulaDraft(const std::string& id) const {
    const auto found = formulaDrafts_.find(id);
    return found == formulaDrafts_.end() ? std::string() : found->second;
}

void ImageReviewController::setFormulaDraft(const std::string& id, const std::string& text) {
    formulaDrafts_[id] = text;
    emit changed();
}

std::vector<std::string> ImageReviewController::formulaUnmapped(const std::string& id) const {
    const auto found = formulaUnmapped_.find(id);
    return found == formulaUnmapped_.end() ? std::vector<std::string>{} : found->second;
}

// Works directly on the calling thread, with no run or flag. It overwrites an earlier formula
// draft, and when no speech can be made the old draft and its unmapped list both stay.
void ImageReviewController::draftFormula(const StructureItem& item) {
    const std::optional<MathSpeech::Draft> spoken = MathSpeech::draft(formulaSource(item));
    if (!spoken)
        return;
    formulaDrafts_[item.id] = spoken->text;
    // Stored along with the text so that the list belongs to the latest generated draft; typing
    // over the draft leaves it as it is.
    formulaUnmapped_[item.id] = spoken->unmapped;
    emit changed();
}

bool ImageReviewController::canConfirmFormula(const StructureItem& item) const {
    return !isBlank(formulaDraft(item.id)) && canEdit_();
}

// The element's own id serves as the key, the same one unaccepted looks up for formula drafts.
void ImageReviewController::confirmFormula(const StructureItem& item) {
    confirm(item.id, item, formulaDraft(item.id));
}

} // namespace pelorin
