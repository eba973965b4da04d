#pragma once

#include "Pelorin/model/tools/SemanticHost.h"
#include "core/model/PDFFont.h"
#include "core/model/PDFRoleMapping.h"
#include "core/model/RoleMappingEdit.h"
#include "core/model/UnicodeMapEdit.h"
#include "core/model/UnicodeMapping.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

// The fonts and tag roles sheet without its widgets: private copies of the open project's role
// map, Unicode maps and fonts to embed, the operations that change them, and the one save that
// writes all three back through the host. Nothing reaches the project before `save()`.
//
// The draft is loaded once, when the sheet is built; changes that reach the project while it is
// shown are not merged in. The inspection (fonts, role map) is read from the host on every use.
class SemanticDraft {
public:
    enum class Mode { fonts, roles };
    // What the fonts mode shows in place of, or as, its content.
    enum class FontsView { unavailable, fonts, none };

    // The three arguments of the save, as they are sent.
    struct SaveArguments {
        std::optional<std::vector<RoleMappingEdit>> roles;
        std::optional<std::vector<UnicodeMapEdit>> fonts;
        std::vector<std::string> embed;

        bool operator==(const SaveArguments&) const = default;
    };

    // Loads the draft of the host's project (nothing without one) and selects its first font.
    // `locale` is the ICU name of the locale the code search folds case in. The host must outlive
    // the draft.
    SemanticDraft(SemanticHost& host, std::string locale);

    const std::optional<LocalProject>& project() const { return host_.project(); }
    bool canEdit() const { return host_.canEdit(); }

    // View state.
    Mode mode() const { return mode_; }
    const std::optional<std::string>& selected() const { return selected_; }
    const std::vector<RoleMappingEdit>& roles() const { return roles_; }
    const std::vector<UnicodeMapEdit>& mappings() const { return mappings_; }
    const std::set<std::string>& embed() const { return embed_; }
    bool rolesChanged() const { return rolesChanged_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::string& search() const { return search_; }

    void setMode(Mode mode) { mode_ = mode; }
    void setSelected(std::optional<std::string> id) { selected_ = std::move(id); }
    void setSearch(std::string text) { search_ = std::move(text); }

    // The inspection's fonts in its order; empty without a project or a font list.
    const std::vector<PDFFont>& fonts() const;
    // The selected font; none when nothing or an unknown id is selected.
    const PDFFont* font() const;
    // The inspection's reason why fonts could not be inspected, when it gives a non-empty one.
    std::optional<std::string> fontReason() const;
    FontsView fontsView() const;

    // Fonts mode.
    // The text a code's field shows: the drafted text, else what the PDF yields now.
    std::string mappedText(const std::string& fontID, const UnicodeMapping& row) const;
    // Drafts `typed` for the row's code; typing the PDF's own text back removes the mapping, and a
    // font whose last mapping goes loses its entry. The changed font's entry moves to the end.
    void setMapping(const std::string& fontID, const UnicodeMapping& row, const std::string& typed);
    // Adds the selected font's recovered texts for the codes it has no draft for yet.
    void reviewRecoveredMappings();
    // Drops the selected font's Unicode map draft; its embedding choice stays.
    void resetFont();
    bool hasDraft(const std::string& fontID) const;
    void setEmbedded(const std::string& fontID, bool on);
    // Indexes into the selected font's codes that the search lets through, in codes order.
    std::vector<std::size_t> visibleCodes() const;

    // Roles mode.
    bool hasInvalidOverride() const;
    // The inspection's entry of a custom role name (the first, when the PDF lists it twice).
    const PDFRoleMapping* inspected(const std::string& custom) const;
    void setStandard(std::size_t index, std::string standard);
    // Removes the card at `index`; only cards whose role the PDF lists as unused offer this.
    void removeRole(std::size_t index);
    void removeInvalidOverrides() { rolesChanged_ = true; }

    // Save: the arguments the draft sends, and the commit. `save` returns true when the project
    // took the draft (the sheet then closes); otherwise `error` holds the refusal and every draft
    // stays as it was.
    SaveArguments saveArguments() const;
    bool save();

    // Texts of the sheet that depend on the data.
    static std::string fontTitle(const PDFFont& font);
    // "Embedded · 3 used codes".
    static std::string fontSummary(const PDFFont& font);
    // "Type1 · Pages 1, 3".
    static std::string fontPages(const PDFFont& font);
    static std::string embedWarning(const PDFFont& font);
    // "2 characters recovered locally".
    static std::string recoveredLabel(const PDFFont& font);
    // How the PDF's own text of a code reads in the table: "Unknown", "Space" or verbatim.
    static std::string originalShown(const std::string& text);
    // Where the font's first recovered text for `code` comes from, when it has one.
    static std::optional<std::string> recoverySource(const PDFFont& font, const std::string& code);
    // "Used by 4 tags" for a card.
    std::string usesLine(const std::string& custom) const;

private:
    void replaceFontEntry(const std::string& fontID, std::vector<UnicodeMapping> list);
    std::vector<UnicodeMapping> draftedOf(const std::string& fontID) const;

    SemanticHost& host_;
    std::string locale_;
    Mode mode_ = Mode::fonts;
    std::optional<std::string> selected_;
    std::vector<RoleMappingEdit> roles_;
    std::vector<UnicodeMapEdit> mappings_;
    std::set<std::string> embed_;
    bool rolesChanged_ = false;
    std::optional<std::string> error_;
    std::string search_;
};

} // namespace pelorin
