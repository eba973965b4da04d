#pragma once

#include "Pelorin/model/tools/LinkPickerView.h"
#include "Pelorin/model/tools/ToolsHost.h"
#include "core/base/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelorin {

struct PDFField;
struct PDFLink;
struct TranscriptPage;

// The state of the "Document tools" sheet: the visible tab, the selected field, link and page,
// and the values typed for them. Typed values stay in this state until they are kept: a typed
// label, description or page text is applied through the host when its selection moves on and
// when the sheet closes with Done; any other way out discards them. Every change goes through
// the host, which validates, records and saves.
class DocumentToolsModel {
public:
    enum class Tab { text, forms, links, navigation, contrast, standard };

    explicit DocumentToolsModel(ToolsHost& host) : host_(host) {}

    // The tab a key names; any key other than the six shows the contrast tool.
    static Tab tabForKey(std::string_view key);

    ToolsHost& host() const { return host_; }
    const std::optional<LocalProject>& project() const { return host_.project(); }

    // The sheet appears: the requested tab, the first field, the requested or first link, and
    // every editing value loaded from the project.
    void appear();
    // The host reported a change: a transcript replaced since the last look reloads the page
    // text, discarding what was typed.
    void hostChanged();
    // Done (or Escape): keeps the typed field label, link description and page text, in that
    // order; the caller then closes the sheet.
    void done();

    Tab tab() const { return tab_; }
    void setTab(Tab tab) { tab_ = tab; }

    // Forms
    const std::string& selectedField() const { return selectedField_; }
    void selectField(const std::string& id);
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    const std::string& buttonState() const { return buttonState_; }
    void setButtonState(std::string state) { buttonState_ = std::move(state); }
    const PDFField* field() const;
    bool canApplyFieldLabel() const;
    void applyFieldLabel();
    bool canRepairButtonState() const;
    void repairButtonState();

    // Links. A link without a description loads the text it shows on the page (from the Link
    // element that holds it), else where it leads (DocumentToolsTexts::linkTarget), as a
    // suggestion, which is kept only once the person applies it or changes it.
    const std::string& selectedLink() const { return selectedLink_; }
    void selectLink(const std::string& id);
    const std::string& linkLabel() const { return linkLabel_; }
    void setLinkLabel(std::string label) { linkLabel_ = std::move(label); }
    const PDFLink* link() const;
    // The picker's entries, one per link of the inspection in its order: the entry's text (with
    // the draft's description of the link) and the link's id.
    const LinkPickerView::Entries& linkEntries() const;
    // Rises each time the entries change.
    std::uint64_t linkEntriesGeneration() const { return linkView().generation(); }
    bool canApplyLinkDescription() const;
    // Applies the description; once the draft holds it, selects the next link (after this one,
    // around to the first) that has no description yet, and returns the sentence that tells
    // assistive technology where the picker now stands. Nothing when the description was not
    // taken.
    std::optional<std::string> applyLinkDescription();

    // Text
    std::int64_t page() const { return page_; }
    void selectPage(std::int64_t page);
    const std::string& transcript() const { return transcript_; }
    void setTranscript(std::string text) { transcript_ = std::move(text); }
    bool forceOCR() const { return forceOCR_; }
    void setForceOCR(bool on) { forceOCR_ = on; }
    const TranscriptPage* transcriptPage() const;
    // The selected page's text is made of positioned lines (even none) and is reviewed line by
    // line, not edited here.
    bool positioned() const;
    // Starts a recognition run, except under agent control.
    void readText();
    void saveTextCorrection();
    // Points the main window at the selected page of the original PDF; the caller then closes
    // the sheet without keeping anything.
    void showOriginalPage();

    // Navigation
    bool tabOrder() const;
    bool canSetTabOrder() const;
    void setTabOrder(bool on);

    // Standard
    std::int64_t offeredPdfuaPart() const;
    // The stored part, or 0 to preserve the file's identification.
    std::int64_t pdfuaSelection() const;
    void choosePdfuaPart(std::int64_t part);

    // Contrast: view state only, reset each time the sheet opens.
    const std::string& foreground() const { return foreground_; }
    const std::string& background() const { return background_; }
    void setForeground(std::string color) { foreground_ = std::move(color); }
    void setBackground(std::string color) { background_ = std::move(color); }

    void keepField(const std::string& id);
    void keepLink(const std::string& id);
    void keepText(std::int64_t page);

private:
    void refreshField();
    void refreshLink();
    // The description the draft or the PDF gives the link; empty for none.
    std::string currentDescription(const PDFLink& link) const;
    // The Links tab's picker for the project as it is now.
    const LinkPickerView& linkView() const;
    void refreshText();
    std::optional<Date> transcriptCreated() const;

    ToolsHost& host_;
    Tab tab_ = Tab::text;
    std::string selectedField_;
    std::string selectedLink_;
    std::string label_;
    std::string linkLabel_;
    // The visible text the description box was filled with, empty when it was not.
    std::string linkSuggestion_;
    mutable LinkPickerView linkView_;
    std::int64_t page_ = 1;
    std::string transcript_;
    bool forceOCR_ = false;
    std::string buttonState_;
    std::string foreground_{"15201C"};
    std::string background_{"F6F6F0"};
    std::optional<Date> loadedTranscript_;
};

} // namespace pelorin
