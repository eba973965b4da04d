#pragma once

#include "Pelorin/model/advisories/AdvisorySection.h"
#include "core/base/Shared.h"
#include "core/checks/AdvisoryReport.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

class DocumentModel;
struct FixTool;
struct LocalProject;
struct PDFInspection;

// What the advisory checks sheet shows and does: the section chosen, its status line, the
// set-aside summary, and each section's items with their actions. Nothing is copied from the
// document model: every read recomputes from it, so a finished run, an item set aside or a draft
// edit shows at the next redraw (`changed`). An action that needs another tool stores what that
// tool needs on the model, names the tool in `afterAdvisories` and dismisses the sheet; the
// main window opens the tool once the sheet has closed. GUI thread only.
class AdvisorySheetModel final : public QObject {
    Q_OBJECT

public:
    struct Segment {
        const char* title;
        std::string_view id;
    };
    static const std::array<Segment, 6> segments;

    // Takes the section the model asks for and resets that wish to Bookmarks, so the next
    // opening without a chosen section starts there. `dismiss` closes the sheet.
    AdvisorySheetModel(DocumentModel& editor, std::function<void()> dismiss,
                       QObject* parent = nullptr);

    const std::string& check() const { return check_; }
    void setCheck(std::string check);

    // "<state>. <detail>" of the shown check's finding; none when no finding has its id.
    std::optional<std::string> statusLine() const;
    // The last refusal of "Set element language".
    const std::optional<std::string>& message() const { return message_; }
    // How many items are left as they are; none when none is.
    std::optional<std::string> setAsideSummary() const;
    bool canEdit() const;
    // Brings every set-aside item back: no draft edit, so no undo step and no new revision.
    void showThemAgain();

    // The advisory report of the open inspection without the items set aside; none without a
    // project or a report of that inspection.
    std::optional<AdvisoryReport> report() const;
    // The chosen section: any check that is none of the six shows plain language.
    std::vector<AdvisoryBlock> section();

    // "Possibly <language>, <p>% from the on-device recognizer. …".
    static std::string recognizedText(const std::string& language, double confidence);

signals:
    // Something the sheet shows may have changed.
    void changed();
    // Only the status line may have changed: the run published how it is going.
    void statusChanged();

private:
    std::vector<AdvisoryBlock> bookmarks();
    std::vector<AdvisoryBlock> links();
    std::vector<AdvisoryBlock> colors();
    std::vector<AdvisoryBlock> language();
    std::vector<AdvisoryBlock> hidden();
    std::vector<AdvisoryBlock> plain();

    AdvisoryButton pageButton(std::int64_t page) const;
    // "Leave as is" for one item; `section` is one of the Advisories section ids, kept by the
    // button's action.
    AdvisoryButton leaveButton(std::string_view section, std::int64_t page, std::string text) const;
    // A button that hands on to `tool` after `prepare` stored what the tool needs.
    AdvisoryButton handOff(std::string label, bool enabled, FixTool tool,
                           std::function<void()> prepare = {}) const;
    AdvisoryControls artifactControls(const std::optional<std::string>& contentID);
    // The content item each line would mark as an artifact, as HiddenText::contentItems finds
    // it; kept for the lines and inspection last asked about, since the sheet redraws often.
    const std::vector<std::optional<std::string>>&
    artifactTargets(const LocalProject& project, const std::vector<HiddenLine>& lines);
    void setLanguage(const std::string& passage, const std::string& element,
                     const std::string& recognized);
    void showPage(std::int64_t page) const;
    bool plainLanguageHints() const;
    void setPlainLanguageHints(bool on);

    DocumentModel& editor_;
    std::function<void()> dismiss_;
    std::string check_;
    // Codes typed per passage id, kept while the sheet lives.
    std::map<std::string, std::string> languages_;
    std::optional<std::string> message_;
    struct ArtifactTargets {
        std::optional<Shared<PDFInspection>> inspection;
        std::vector<HiddenLine> lines;
        std::vector<std::optional<std::string>> items;
    };
    ArtifactTargets artifactTargets_;
};

} // namespace pelorin
