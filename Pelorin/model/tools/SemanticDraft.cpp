/*
 * Keeps a working copy of three kinds of semantic edits for the open PDF: the role map, Unicode
 * mappings per font, and the fonts chosen for embedding. The copy starts from the edits already
 * stored in the project, with the inspected role map as fallback. Setters change only this copy,
 * while fonts and inspected roles are read from the host's project on each call. Saving packs the
 * copy into arguments for the host and reports a failure as text.
 */
#include "Pelorin/model/tools/SemanticDraft.h"

#include "core/base/LocalizedSearch.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace pelorin {

namespace {

// `fonts()` returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<PDFFont> noFonts;

std::string joinedPages(const std::vector<std::int64_t>& pages) {
    std::string text;
    for (const std::int64_t page : pages) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(page);
    }
    return text;
}

} // namespace

SemanticDraft::SemanticDraft(SemanticHost& host, std::string locale)
    : host_(host), locale_(std::move(locale)) {
    const std::optional<LocalProject>& open = host_.project();
    // Without a project the draft stays empty and no font is selected.
    if (!open)
        return;
    const PDFEdits& draft = open->edits;
    // A stored role map wins over the inspected one even when it is empty, since an empty map can
    // mean that every role was removed.
    if (draft.roleMap) {
        roles_ = *draft.roleMap;
    } else if (open->inspection->roleMap) {
        // Overrides of standard roles never enter the draft, so sending it removes them.
        for (const PDFRoleMapping& entry : *open->inspection->roleMap)
            if (!entry.invalidStandardOverride)
                roles_.push_back({entry.custom, entry.standard});
    }
    // Roles copied from the inspection do not count as a change, so opening and saving without
    // touching them sends no role map. A stored role map counts from the start and is sent again.
    rolesChanged_ = draft.roleMap.has_value();
    mappings_ = draft.unicodeMaps.value_or(std::vector<UnicodeMapEdit>{});
    if (draft.embedFonts)
        embed_.insert(draft.embedFonts->begin(), draft.embedFonts->end());
    if (!fonts().empty())
        selected_ = fonts().front().id;
}

const std::vector<PDFFont>& SemanticDraft::fonts() const {
    const std::optional<LocalProject>& open = host_.project();
    if (!open || !open->inspection->fonts)
        return noFonts;
    return *open->inspection->fonts;
}

// Null both when nothing is selected and when the selected id is not among the current fonts. The
// pointer leads into the host's project, so fetch it anew rather than keep it.
const PDFFont* SemanticDraft::font() const {
    if (!selected_)
        return nullptr;
    const std::vector<PDFFont>& all = fonts();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const PDFFont& each) { return each.id == *selected_; });
    return found == all.end() ? nullptr : &*found;
}

std::optional<std::string> SemanticDraft::fontReason() const {
    const std::optional<LocalProject>& open = host_.project();
    // An empty reason counts as no reason, so it does not make `fontsView` report the fonts as
    // unavailable.
    if (!open || !open->inspection->fontReason || open->inspection->fontReason->empty())
        return std::nullopt;
    return open->inspection->fontReason;
}

SemanticDraft::FontsView SemanticDraft::fontsView() const {
    // A reason takes precedence even if the font list has entries.
    if (fontReason())
        return FontsView::unavailable;
    return fonts().empty() ? FontsView::none : FontsView::fonts;
}

// Returns a copy: callers edit it and hand it to `replaceFontEntry`, which puts it in place of the
// old list.
std::vector<UnicodeMapping> SemanticDraft::draftedOf(const std::string& fontID) const {
    const auto entry =
        std::find_if(mappings_.begin(), mappings_.end(),
                     [&](const UnicodeMapEdit& each) { return each.fontID == fontID; });
    return entry == mappings_.end() ? std::vector<UnicodeMapping>{} : entry->mappings;
}

// Erasing before adding leaves at most one entry per font, and an empty list leaves none.
// `hasDraft` and `saveArguments` rely on this, as they look at whether entries exist and not at
// what they hold. A replaced entry moves to the end of `mappings_`.
void SemanticDraft::replaceFontEntry(const std::string& fontID, std::vector<UnicodeMapping> list) {
    std::erase_if(mappings_, [&](const UnicodeMapEdit& each) { return each.fontID == fontID; });
    if (!list.empty())
        mappings_.push_back(UnicodeMapEdit{fontID, std::move(list)});
}

// Drafted text wins over the text in the PDF, even when the drafted text is empty.
std::string SemanticDraft::mappedText(const std::string& fontID, const UnicodeMapping& row) const {
    const auto entry =
        std::find_if(mappings_.begin(), mappings_.end(),
                     [&](const UnicodeMapEdit& each) { return each.fontID == fontID; });
    if (entry != mappings_.end()) {
        const auto mapping =
            std::find_if(entry->mappings.begin(), entry->mappings.end(),
                         [&](const UnicodeMapping& each) { return each.code == row.code; });
        if (mapping != entry->mappings.end())
            return mapping->text;
    }
    return row.text;
}

void SemanticDraft::setMapping(const std::string& fontID, const UnicodeMapping& row,
                               const std::string& typed) {
    std::vector<UnicodeMapping> list = draftedOf(fontID);
    // Drops the earlier draft for this code first. For a row whose PDF text is "A", typing "B" and
    // then "C" leaves one mapping to "C"; typing "A" again leaves none, and the font's entry goes
    // away if that was its last.
    std::erase_if(list, [&](const UnicodeMapping& each) { return each.code == row.code; });
    // Exact bytes: a canonically equal spelling is still a change the person typed.
    if (typed != row.text)
        list.push_back(UnicodeMapping{row.code, typed});
    replaceFontEntry(fontID, std::move(list));
}

// Copies the selected font's recovered suggestions into the draft, where they are treated like
// typed mappings. Does nothing for a font that is not editable or has no suggestions.
void SemanticDraft::reviewRecoveredMappings() {
    const PDFFont* current = font();
    if (!current || !current->editable || !current->recovery || current->recovery->empty())
        return;
    std::vector<UnicodeMapping> list = draftedOf(current->id);
    for (const RecoveredUnicode& suggestion : *current->recovery) {
        // Codes already drafted keep their text, so typed corrections survive and a second call
        // adds nothing. Suggestions added in this loop are checked too, so the first of two for
        // the same code wins.
        const bool drafted = std::any_of(list.begin(), list.end(), [&](const UnicodeMapping& each) {
            return each.code == suggestion.code;
        });
        if (!drafted)
            list.push_back(UnicodeMapping{suggestion.code, suggestion.text});
    }
    replaceFontEntry(current->id, std::move(list));
}

// Drops only the selected font's mappings; its embedding choice and the roles stay.
void SemanticDraft::resetFont() {
    if (const PDFFont* current = font())
        replaceFontEntry(current->id, {});
}

bool SemanticDraft::hasDraft(const std::string& fontID) const {
    return std::any_of(mappings_.begin(), mappings_.end(),
                       [&](const UnicodeMapEdit& each) { return each.fontID == fontID; });
}

void SemanticDraft::setEmbedded(const std::string& fontID, bool on) {
    if (on)
        embed_.insert(fontID);
    else
        embed_.erase(fontID);
}

// Gives positions in the selected font's `codes`, in their order, so a caller can reach the
// original row. A row is listed when either its code or its text matches the search.
std::vector<std::size_t> SemanticDraft::visibleCodes() const {
    std::vector<std::size_t> visible;
    const PDFFont* current = font();
    if (!current)
        return visible;
    for (std::size_t index = 0; index < current->codes.size(); ++index) {
        const UnicodeMapping& row = current->codes[index];
        // Only what the PDF holds is searched, never the drafted text.
        if (caseFoldedContains(row.code, search_, locale_.c_str()) ||
            caseFoldedContains(row.text, search_, locale_.c_str()))
            visible.push_back(index);
    }
    return visible;
}

// Looks at the inspected role map and not at the draft, so the answer stays true while roles are
// being edited.
bool SemanticDraft::hasInvalidOverride() const {
    const std::optional<LocalProject>& open = host_.project();
    if (!open || !open->inspection->roleMap)
        return false;
    const std::vector<PDFRoleMapping>& map = *open->inspection->roleMap;
    return std::any_of(map.begin(), map.end(),
                       [](const PDFRoleMapping& each) { return each.invalidStandardOverride; });
}

const PDFRoleMapping* SemanticDraft::inspected(const std::string& custom) const {
    const std::optional<LocalProject>& open = host_.project();
    if (!open || !open->inspection->roleMap)
        return nullptr;
    const std::vector<PDFRoleMapping>& map = *open->inspection->roleMap;
    const auto found = std::find_if(
        map.begin(), map.end(), [&](const PDFRoleMapping& each) { return each.custom == custom; });
    return found == map.end() ? nullptr : &*found;
}

void SemanticDraft::setStandard(std::size_t index, std::string standard) {
    if (index >= roles_.size())
        return;
    // Marks the roles as changed even when the new value equals the old one, so the next save
    // sends the role map.
    roles_[index].standard = std::move(standard);
    rolesChanged_ = true;
}

void SemanticDraft::removeRole(std::size_t index) {
    if (index >= roles_.size())
        return;
    // Later roles move down by one: after removing index 1 of 3, the former index 2 is index 1.
    // Indexes held by a caller must be refreshed.
    roles_.erase(roles_.begin() + static_cast<std::ptrdiff_t>(index));
    rolesChanged_ = true;
}

SemanticDraft::SaveArguments SemanticDraft::saveArguments() const {
    SaveArguments arguments;
    // Roles are passed on only after a change, which keeps an untouched map apart from one whose
    // roles were all removed; the latter is sent as an empty list.
    if (rolesChanged_)
        arguments.roles = roles_;
    if (!mappings_.empty())
        arguments.fonts = mappings_;
    // A set of std::string iterates in byte order, which for UTF-8 is code-point order.
    arguments.embed.assign(embed_.begin(), embed_.end());
    return arguments;
}

bool SemanticDraft::save() {
    SaveArguments arguments = saveArguments();
    try {
        // Moves from the local copy, so the draft itself is intact after a failure and can be
        // saved again.
        host_.applySemantics(std::move(arguments.roles), std::move(arguments.fonts),
                             std::move(arguments.embed));
    } catch (const std::exception& failure) {
        error_ = failure.what();
        return false;
    }
    return true;
}

std::string SemanticDraft::fontTitle(const PDFFont& font) {
    return font.name.empty() ? "Unnamed font" : font.name;
}

std::string SemanticDraft::fontSummary(const PDFFont& font) {
    const std::size_t count = font.codes.size();
    // For an embedded font with 12 codes this gives "Embedded · 12 used codes".
    return std::string(font.embedded ? "Embedded" : "Not embedded") + " · " +
           std::to_string(count) + " used " + Text::plural(count, "code", "codes");
}

std::string SemanticDraft::fontPages(const PDFFont& font) {
    return font.subtype + " · Pages " + joinedPages(font.pages);
}

std::string SemanticDraft::embedWarning(const PDFFont& font) {
    // A missing and an empty reason both fall through to the general sentence.
    if (font.embedReason && !font.embedReason->empty())
        return *font.embedReason;
    return "Font embedding still needs the original font or a new source export.";
}

std::string SemanticDraft::recoveredLabel(const PDFFont& font) {
    // A font without a recovery list counts as zero recovered characters.
    const std::size_t count = font.recovery ? font.recovery->size() : 0;
    return Text::counted(count, "character", "characters") + " recovered locally";
}

std::string SemanticDraft::originalShown(const std::string& text) {
    // Empty text and a single space would both look blank on screen, so each gets a word of its
    // own.
    if (text.empty())
        return "Unknown";
    return text == " " ? "Space" : text;
}

std::optional<std::string> SemanticDraft::recoverySource(const PDFFont& font,
                                                         const std::string& code) {
    // No recovery list and a code missing from the list give the same empty answer.
    if (!font.recovery)
        return std::nullopt;
    const auto found =
        std::find_if(font.recovery->begin(), font.recovery->end(),
                     [&](const RecoveredUnicode& each) { return each.code == code; });
    if (found == font.recovery->end())
        return std::nullopt;
    return found->source;
}

std::string SemanticDraft::usesLine(const std::string& custom) const {
    const PDFRoleMapping* entry = inspected(custom);
    // A role the inspection does not know has no usage count and is shown as used by zero tags.
    const auto uses = entry ? entry->uses : 0;
    return "Used by " + Text::counted(uses, "tag", "tags");
}

} // namespace pelorin
