#pragma once

#include "Pelorin/model/shell/Executor.h"
#include "core/base/Bytes.h"
#include "core/evidence/AppearancePages.h"
#include "core/project/LocalProject.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// What the comparison sheet shows of one project copy: the original beside the checked output on
// one shared page, what the recorded appearance comparison says of the document and of that page,
// and the difference picture of the page. The copy does not follow later changes of the project;
// the sheet only reads it.
//
// The difference picture is computed for one page at a time and only while changes are shown. A
// run is keyed by page and mode: each new key starts a new run and abandons the one in progress,
// whose result, when it comes back, is dropped. The computation itself runs on the executor to
// its end.
class ComparisonWorkspaceModel final : public QObject {
    Q_OBJECT

public:
    enum class Mode { pages, changes };
    // What the recorded comparison says of the whole document.
    enum class Verdict { identical, changed, unavailable };
    struct EvidenceLabel {
        Verdict verdict;
        std::string text;
    };
    // What the preview area shows, the first that applies.
    enum class PreviewState { rendering, picture, unavailable };

    static constexpr std::string_view noComparison =
        "Validate again to record an appearance comparison for this output.";
    static constexpr std::string_view sizesDiffer =
        "Use side-by-side view to compare different page sizes.";

    // `pages` renders and encodes on the executor's threads; it is kept alive by every run.
    ComparisonWorkspaceModel(LocalProject project, std::shared_ptr<AppearancePages> pages,
                             Executor& executor, QObject* parent = nullptr);

    const LocalProject& project() const { return project_; }
    // The inspection's page count.
    std::int64_t pageCount() const;

    // 1-based; shared by both canvases, the page picker and the preview.
    int page() const { return page_; }
    // From the picker, a canvas that turned or the changed-page menu; a page below 1 is ignored.
    void setPage(int page);
    bool canGoToPrevious() const { return page_ >= 2; }
    bool canGoToNext() const { return page_ < pageCount(); }
    void goToPrevious();
    void goToNext();

    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    // None without a recorded appearance comparison: the panel then shows `noComparison`.
    std::optional<EvidenceLabel> evidenceLabel() const;
    // What the comparison says of the shown page; none when it has no entry for the page.
    std::optional<std::string> pageLine() const;
    // The pages the "Go to changed page" menu lists; empty without a comparison.
    std::vector<std::int64_t> changedPages() const;

    // The key of the preview run: page, a hyphen and the mode ("3-Changes").
    std::string previewKey() const;
    bool rendering() const { return rendering_; }
    // The PNG bytes of the last difference picture, when one came back.
    const std::optional<Bytes>& preview() const { return preview_; }
    // The description of the last failed preview.
    const std::optional<std::string>& error() const { return error_; }
    // `picture` only when picture bytes are there; whether they decode is the view's to find.
    PreviewState previewState() const;
    // The description of the unavailable preview: the failure, else `sizesDiffer`.
    std::string unavailableDescription() const;

signals:
    void pageChanged();
    void modeChanged();
    void previewChanged();

private:
    void restartPreview();
    void finishPreview(std::uint64_t run, std::optional<Bytes> picture,
                       std::optional<std::string> failure);
    const AppearanceComparison* comparison() const;

    LocalProject project_;
    std::shared_ptr<AppearancePages> pages_;
    Executor& executor_;
    int page_ = 1;
    Mode mode_ = Mode::pages;
    std::optional<Bytes> preview_;
    std::optional<std::string> error_;
    bool rendering_ = false;
    // Counts the preview runs; a result belongs to the current run only while it is the last.
    std::uint64_t run_ = 0;
};

} // namespace pelorin
