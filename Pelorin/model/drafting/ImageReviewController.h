#pragma once

#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/base/Bytes.h"
#include "core/bridge/CancellationFlag.h"
#include "core/model/ImageRegion.h"
#include "core/model/ReviewRegions.h"
#include "core/model/StructureItem.h"
#include "core/recognition/ImageAnalysis.h"
#include "core/recognition/LanguageModelBackend.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// What the image review works with. `locate` and `analyze` block and run on `executor`; the
// model is asked there too, one request at a time. All of them outlive the review and the work
// it leaves on the executor.
struct ImageReviewServices {
    // The engine's image placements and formula texts of a PDF; stops with CancellationError
    // once the flag is cancelled (a running engine process is killed), fails with LocalError.
    std::function<ReviewRegions(ByteView pdf, CancellationFlag& cancellation)> locate;
    // One analysis per region in the regions' order, with labels when `classify`; `check` is
    // called before each region and throws to stop the run.
    std::function<std::vector<ImageAnalysis>(ByteView pdf, const std::vector<ImageRegion>& regions,
                                             bool classify, const std::function<void()>& check)>
        analyze;
    // The language model on this computer; none where the application has none, which the
    // review then treats as unavailable.
    LanguageModelBackend* model = nullptr;
    Executor& executor;
};

// The review of a document's images, the text in them and its formulas: the state of the image
// review sheet and every operation on it. It changes nothing itself; a description the reviewer
// confirms goes to the structure workspace's plan through `accept`.
//
// GUI thread only. The engine, the image analysis and the language model run on the executor;
// each run has its own cancellation flag, and a run that was stopped, replaced or outlived its
// review never delivers a result.
class ImageReviewController final : public QObject {
    Q_OBJECT

public:
    enum class Tab { images, text, formulas };

    // Puts a confirmed description on an element of the host's plan (the host trims it), or
    // throws LocalError with the sentence shown; the host's plan then stays as it was.
    using Accept = std::function<void(const std::string& elementID, const std::string& text)>;

    static constexpr const char* locatingProgress = "Locating images on this computer…";
    static constexpr const char* readingProgress =
        "Reading images with Tesseract on this computer…";
    static constexpr const char* checkingProgress =
        "Checking images with Tesseract on this computer…";
    static constexpr const char* writingProgress = "Writing a draft with the on-device model…";
    static constexpr const char* cancelled = "Cancelled. Your structure is unchanged.";
    static constexpr const char* editingUnavailable = "Editing is unavailable.";
    static constexpr const char* modelFallback = " Showing Tesseract evidence instead.";
    static constexpr const char* unexpectedFailure =
        "The images could not be reviewed. Your structure is unchanged.";
    // The model's evidence is cut to this many user-perceived characters.
    static constexpr std::size_t maximumEvidence = 2000;

    ImageReviewController(SharedBytes data, std::vector<StructureItem> plan, ElementLabel label,
                          EditingAllowed canEdit, Accept accept, ImageReviewServices services,
                          QObject* parent = nullptr);
    ~ImageReviewController() override;
    ImageReviewController(const ImageReviewController&) = delete;
    ImageReviewController& operator=(const ImageReviewController&) = delete;

    // The host's current plan, handed in again after it changed.
    void setPlan(std::vector<StructureItem> plan);
    // The first showing: reads whether the language model can be used, then `load()`.
    void open();
    // Fetches the engine's image regions.
    void load();
    // Cancels the current run, which then reports through its own failure path.
    void stop();
    // Stops the current run for good: nothing is delivered afterwards.
    void close();
    // Analyses every region and drafts the descriptions not yet written.
    void runDrafts();
    // Analyses every region to find those with text.
    void runTextScan();
    // Hands `text` for `element` to the host and records it under `key` when taken.
    void confirm(const std::string& key, const std::optional<StructureItem>& element,
                 const std::string& text);

    Tab tab() const { return tab_; }
    void setTab(Tab tab);
    bool running() const { return running_; }
    const std::string& progress() const { return progress_; }
    const std::optional<std::string>& message() const { return message_; }
    bool canEdit() const { return canEdit_(); }
    const std::vector<StructureItem>& plan() const { return plan_; }
    const SharedBytes& data() const { return data_; }
    // None until the regions arrive, and for good when loading failed.
    const std::optional<ReviewRegions>& regions() const { return regions_; }
    const std::map<std::string, ImageAnalysis>& analyses() const { return analyses_; }
    // Drafts and formula drafts that are not blank and differ from what was accepted for them.
    int unaccepted() const;
    // The title of the question asked before closing, or nothing when the review may close.
    std::optional<std::string> closeQuestion() const;

    // Images. The notice about the language model; nothing until the model was asked.
    std::optional<std::string> modelNotice() const;
    bool modelUsable() const { return gateRead_ && !modelReason_; }
    std::string imagesHeader() const;
    std::string draftButton() const;
    // A run may start: no run, regions loaded and not empty, editing open.
    bool canRun() const;
    bool showsNoImages() const;
    std::optional<StructureItem> element(const ImageRegion& region) const;
    std::string roleText(const ImageRegion& region) const;
    std::string draft(const std::string& regionID) const;
    void setDraft(const std::string& regionID, const std::string& text);
    std::optional<std::string> draftNote(const ImageRegion& region) const;
    std::optional<std::string> imageHint(const ImageRegion& region) const;
    bool canAccept(const ImageRegion& region) const;
    bool isAccepted(const std::string& key, const std::string& text) const;
    void acceptImage(const ImageRegion& region);

    // Text in images.
    std::vector<ImageRegion> textImages() const;
    std::string textHeader() const;
    std::string recognizedText(const std::string& regionID) const;
    // Copies the region's recognised text into its draft, marks it drafted and shows Images.
    void writeAsDescription(const ImageRegion& region);

    // Formulas.
    std::vector<StructureItem> formulas() const;
    // The engine's text of the formula (even an empty one), else the host's label.
    std::string formulaSource(const StructureItem& item) const;
    bool hasFormulaDraft(const std::string& id) const { return formulaDrafts_.count(id) > 0; }
    std::string formulaDraft(const std::string& id) const;
    void setFormulaDraft(const std::string& id, const std::string& text);
    std::vector<std::string> formulaUnmapped(const std::string& id) const;
    // Replaces the draft with the spoken form of the source.
    void draftFormula(const StructureItem& item);
    bool canConfirmFormula(const StructureItem& item) const;
    void confirmFormula(const StructureItem& item);

signals:
    void changed();

private:
    struct Analysed {
        std::vector<ImageAnalysis> analyses;
        LanguageModelAvailability availability;
    };

    std::shared_ptr<CancellationFlag> startRun(const char* progress, bool clearMessage);
    bool current(std::uint64_t run) const { return run == run_ && !closed_; }
    void finishRun();
    void readGate(LanguageModelAvailability availability);
    QFuture<Analysed> analysed(bool readModel);
    void storeAnalyses(const std::vector<ImageAnalysis>& analyses);
    void draftFrom(std::size_t index, std::uint64_t run, std::shared_ptr<CancellationFlag> flag);
    void storeDraft(const std::string& regionID, const std::optional<std::string>& text);
    void failDrafting(std::uint64_t run, const std::exception_ptr& failure);

    SharedBytes data_;
    std::vector<StructureItem> plan_;
    ElementLabel label_;
    EditingAllowed canEdit_;
    Accept accept_;
    ImageReviewServices services_;

    Tab tab_ = Tab::images;
    std::optional<ReviewRegions> regions_;
    std::map<std::string, ImageAnalysis> analyses_;
    std::map<std::string, std::string> drafts_;
    std::set<std::string> drafted_;
    std::map<std::string, std::string> formulaDrafts_;
    std::map<std::string, std::vector<std::string>> formulaUnmapped_;
    std::map<std::string, std::string> accepted_;
    bool running_ = false;
    std::string progress_;
    std::optional<std::string> message_;
    std::shared_ptr<CancellationFlag> cancellation_ = std::make_shared<CancellationFlag>();
    std::uint64_t run_ = 0;
    bool closed_ = false;
    bool gateRead_ = false;
    std::optional<std::string> modelReason_;
};

} // namespace pelorin
