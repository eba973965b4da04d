#pragma once

#include "Pelorin/model/colour/ColorWorkspaceHost.h"
#include "Pelorin/model/shell/Executor.h"
#include "core/base/Bytes.h"
#include "core/base/Shared.h"
#include "core/bridge/CancellationFlag.h"
#include "core/checks/ContrastReport.h"
#include "core/checks/GraphicReport.h"
#include "core/model/ColorEdit.h"
#include "core/model/GraphicFact.h"
#include "core/model/PDFColorInstruction.h"
#include "core/structure/ReadingGeometry.h"
#include "core/structure/ReadingRegion.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

struct PDFInspection;

// The two results of one contrast check of a PDF.
struct ContrastResults {
    ContrastReport report;
    GraphicReport graphics;
};

// Measures the text and then the graphics of `pdf` on the calling thread: `facts` are the
// inspection's graphic facts, `drawn` maps colour instructions to the colours these bytes draw
// them with. Stops with CancellationError once `isCancelled` answers true; other failures are
// LocalError sentences.
using ContrastMeasure = std::function<ContrastResults(
    const SharedBytes& pdf, const std::vector<GraphicFact>& facts,
    const std::map<std::string, std::string>& drawn, const std::function<bool()>& isCancelled)>;

// Rectangles in PDF page space keyed by 1-based page number, for the page canvas to outline.
using PageRects = std::map<std::int64_t, std::vector<PageRectangle>>;

// The colour workspace: the open document's colour draft on a copy of its own, the contrast
// check of its text and graphics, and the operations its three modes share. Nothing reaches the
// project's draft before `save()`; dismissing a graphic is the one thing written at once.
//
// GUI thread only. The check runs `measure` on `executor` with the run's cancellation flag; its
// result is applied only while that run is the newest and the workspace is not closed.
class ColorWorkspaceModel final : public QObject {
    Q_OBJECT

public:
    enum class Mode { contrast, graphics, colors };

    // The contrast ratios "Suggest accessible color" aims for.
    static constexpr double normalTarget = 4.5;

    // Loads the working draft from the project's colour edits and selects the first colour
    // instruction. The host and executor must outlive the model.
    ColorWorkspaceModel(ColorWorkspaceHost& host, Executor& executor, ContrastMeasure measure,
                        QObject* parent = nullptr);
    // Cancels a check that is still running, so no cores stay busy for a closed sheet.
    ~ColorWorkspaceModel() override;

    const ColorWorkspaceHost& host() const { return host_; }
    const std::optional<LocalProject>& project() const { return host_.project(); }
    bool canEdit() const { return host_.canEdit(); }

    // View state.
    const std::vector<ColorEdit>& edits() const { return edits_; }
    const std::vector<ColorEdit>& savedEdits() const { return savedEdits_; }
    const std::optional<std::string>& selected() const { return selected_; }
    const std::string& background() const { return background_; }
    double target() const { return target_; }
    bool changeMatching() const { return changeMatching_; }
    const std::optional<std::string>& error() const { return error_; }
    Mode mode() const { return mode_; }
    const std::optional<ContrastReport>& report() const { return report_; }
    bool checking() const { return checking_; }
    const std::shared_ptr<CancellationFlag>& checkCancellation() const {
        return checkCancellation_;
    }
    const std::optional<std::string>& selectedIssue() const { return selectedIssue_; }
    const std::optional<GraphicReport>& graphics() const { return graphics_; }
    const std::optional<std::string>& selectedGraphic() const { return selectedGraphic_; }
    bool confirmCancel() const { return confirmCancel_; }

    void setMode(Mode mode);
    void setSelected(std::optional<std::string> id);
    void setBackground(std::string value);
    void setTarget(double value);
    void setChangeMatching(bool on);
    void setSelectedIssue(std::optional<std::string> id);
    void setSelectedGraphic(std::optional<std::string> id);

    // The document's colour instructions; empty without a project or a list.
    const std::vector<PDFColorInstruction>& colors() const;
    // The selected instruction.
    std::optional<PDFColorInstruction> color() const;
    // The draft colour of `instruction`, else its own.
    std::string current(const PDFColorInstruction& instruction) const;
    // Every instruction with the colour the working draft gives it, and those that apply on one
    // page; both kept until the draft or the document changes.
    const std::vector<PDFColorInstruction>& drawnColors() const;
    const std::vector<PDFColorInstruction>& drawnColors(std::int64_t page) const;
    // The 24-bit colour of a text of exactly seven characters whose last six are hexadecimal
    // digits (the first is not examined); none, the clear colour, for anything else.
    static std::optional<std::uint32_t> swatch(std::string_view hex);
    // The working draft differs from the one the workspace started from, as a set of
    // "id colour" texts.
    bool changed() const;
    // Each edit replaces every draft edit of its instruction and goes last. Taken by value: the
    // edits may be ones this workspace keeps, which the change drops.
    void addToDraft(std::vector<ColorEdit> edits);
    // The edits that fix `issue` together with the report's issues of its page and foreground,
    // starting from the colours the working draft would draw. Worked out once for each page and
    // foreground, and again only when the draft or the report changes.
    std::vector<ColorEdit> fix(const ContrastIssue& issue) const;
    std::vector<ColorEdit> fix(const GraphicIssue& issue) const;
    // The edits that fix all the report's issues together, kept as `fix` keeps its edits.
    const std::vector<ColorEdit>& fixAll() const;

    // Starts a check of the checked output (else the original); nothing without a project.
    void check();
    // Cancels the running check, if any; its previous results stay.
    void cancelCheck();

    // Where the shapes painted with `instruction` lie, by the inspection's graphic facts.
    PageRects rects(const PDFColorInstruction& instruction) const;
    // Where the first occurrence of the issue's text lies on its page: `pageText` is the text of
    // that page of the measured PDF and `lineRects` the page layer's rectangles of a range of it,
    // one per line. An empty map when the text is not on the page.
    static PageRects rects(const ContrastIssue& issue, std::u16string_view pageText,
                           const ReadingGeometry::TextRects& lineRects);
    // The issue's valid boxes under its page.
    static PageRects rects(const GraphicIssue& issue);

    // The selected issue and graphic issue of the current reports.
    std::optional<ContrastIssue> issue() const;
    std::optional<GraphicIssue> graphic() const;

    // Colors mode: the replacement rule for the typed text of "New RGB color", "Suggest
    // accessible color" and "Reset instruction", each for the selected instruction.
    void setReplacement(const std::string& typed);
    void suggest();
    void resetInstruction();
    bool hasEdit(const std::string& id) const;

    // Graphics: dismissal lives in the project.
    bool isDismissed(const GraphicIssue& issue) const;
    void toggleDismissed(const GraphicIssue& issue);

    // Leaving. `save` closes when nothing changed, else writes the draft through the host and
    // closes, or keeps the sheet with the refusal in `error`. `cancel` asks first when the draft
    // changed. `discard` closes without saving; `keepEditing` only closes the question.
    void save();
    void cancel();
    void discard();
    void keepEditing();
    bool closed() const { return closed_; }

signals:
    // The draft, selection, mode, check state or host state changed: the views redraw.
    void changedState();
    // A new report replaced the previous one (the lists rebuild).
    void reportChanged();
    void errorChanged();
    void confirmCancelChanged();
    // The workspace is done; the sheet closes.
    void closeRequested();

private:
    // What the colour instructions, the draft and the report give, worked out when first asked
    // and kept until one of them changes: a redraw of a page of thousands of issues over tens of
    // thousands of instructions then costs what it shows.
    struct Derived {
        Shared<PDFInspection> inspection; // the inspection whose instructions these are
        std::optional<std::vector<PDFColorInstruction>> drawn;
        std::map<std::int64_t, std::vector<PDFColorInstruction>> drawnOnPage;
        std::optional<std::set<std::string>> edited; // ids the draft has an edit for
        // The report's issues by page and foreground, and the fixes of each such group.
        std::optional<std::map<std::pair<std::int64_t, std::string>, std::vector<ContrastIssue>>>
            groups;
        std::map<std::pair<std::int64_t, std::string>, std::vector<ColorEdit>> fixes;
        std::optional<std::vector<ColorEdit>> all;
    };
    Derived& derived() const;
    // The draft or the report changed.
    void forgetDerived() { derived_.reset(); }

    void setError(std::optional<std::string> value);
    void setConfirmCancel(bool value);
    void removeEdits(const std::string& id);
    void finishCheck(std::uint64_t run, const ContrastResults& results);
    void failCheck(std::uint64_t run, std::exception_ptr failure);
    void close();

    ColorWorkspaceHost& host_;
    Executor& executor_;
    ContrastMeasure measure_;

    std::vector<ColorEdit> edits_;
    std::optional<std::string> selected_;
    std::string background_{"#FFFFFF"};
    double target_ = normalTarget;
    bool changeMatching_ = false;
    std::optional<std::string> error_;
    Mode mode_ = Mode::contrast;
    std::optional<ContrastReport> report_;
    bool checking_ = false;
    std::shared_ptr<CancellationFlag> checkCancellation_ = std::make_shared<CancellationFlag>();
    std::optional<std::string> selectedIssue_;
    std::optional<GraphicReport> graphics_;
    std::optional<std::string> selectedGraphic_;
    std::vector<ColorEdit> savedEdits_;
    bool confirmCancel_ = false;
    // Numbers the checks started; only the newest may publish its result.
    std::uint64_t run_ = 0;
    bool closed_ = false;
    mutable std::optional<Derived> derived_;
};

} // namespace pelorin
