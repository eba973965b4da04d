/*
 * Checks drafted repairs against the inspection of the PDF they are meant for. Role maps are
 * tested as a whole with one message for every rule, Unicode maps one font at a time with a
 * message for each group of rules. The lookup tables built on the way hold views and pointers into
 * the draft and the inspection, so both must stay alive and unchanged during a check.
 */
#include "core/model/SemanticRepair.h"

#include "core/base/Distinct.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace pelorin::SemanticRepair {
namespace {

// The search relies on the table being sorted, which its header asserts at compile time. Case
// counts: "table" is not a standard role.
bool isStandardRole(std::string_view role) {
    return std::ranges::binary_search(RoleMappingEdit::standardRoles(), role);
}

// The texts of one field of each element, for lookups that do not scan the list again.
template <class Range, class Field>
std::unordered_set<std::string_view> textsOf(const Range& elements, Field field) {
    // The set stores views, not copies. `field` must therefore yield a reference to a string
    // inside the element; a string returned by value would leave a dangling view.
    std::unordered_set<std::string_view> texts;
    for (const auto& element : elements)
        texts.insert(std::invoke(field, element));
    return texts;
}

bool mapsEveryUsedRole(const std::vector<RoleMappingEdit>& roles, const PDFInspection& inspection) {
    if (!inspection.roleMap)
        return true;
    const auto mapped = textsOf(roles, &RoleMappingEdit::custom);
    // Unused entries need no mapping. One that redefines a standard role is exempt because
    // `isSoundMapping` refuses a standard name as the custom role, so demanding it would leave no
    // valid draft.
    return std::ranges::all_of(*inspection.roleMap, [&](const PDFRoleMapping& mapping) {
        return mapping.uses <= 0 || mapping.invalidStandardOverride ||
               mapped.contains(mapping.custom);
    });
}

// The length counts graphemes, so a letter with a combining accent uses one of the 120.
bool isSoundMapping(const RoleMappingEdit& edit) {
    return !edit.custom.empty() && Text::graphemeCount(edit.custom) <= 120 &&
           !isStandardRole(edit.custom) && isStandardRole(edit.standard);
}

void validateRoles(const std::vector<RoleMappingEdit>& roles, const PDFInspection& inspection) {
    // A given list is refused for a PDF without tags, even when the list is empty. With tags, an
    // empty list passes if no custom role needs a mapping.
    if (inspection.nodes.empty() || roles.size() > 1000 ||
        !allDistinct(roles, &RoleMappingEdit::custom) || !mapsEveryUsedRole(roles, inspection) ||
        !std::ranges::all_of(roles, isSoundMapping)) {
        throw LocalError("Map every custom role used by this PDF to a standard role. Standard "
                         "roles cannot be overridden.");
    }
}

// The fonts of the inspection by id; an id listed twice finds its first font.
class FontIndex {
public:
    // Keys and values point into the inspection, which must outlive the index.
    explicit FontIndex(const PDFInspection& inspection) {
        if (inspection.fonts)
            for (const PDFFont& font : *inspection.fonts)
                fonts_.try_emplace(font.id, &font);
    }

    const PDFFont* find(const std::string& id) const {
        const auto found = fonts_.find(id);
        return found == fonts_.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::string_view, const PDFFont*> fonts_;
};

// Every general-category Cc character is refused, the C1 controls (U+0080 to U+009F) as much as
// the C0 controls and DELETE: none of them is a visible glyph's text.
bool isSoundText(const UnicodeMapping& mapping) {
    // Scalars are counted here, not graphemes: e plus a combining accent counts as 2 of the 16.
    const std::size_t scalars = Text::scalarCount(mapping.text);
    return scalars >= 1 && scalars <= 16 && !Text::containsControl(mapping.text);
}

void validateMap(const UnicodeMapEdit& edit, const FontIndex& fonts) {
    const PDFFont* font = fonts.find(edit.fontID);
    // The null test must come first, since an id unknown to the inspection yields no font to read
    // from.
    if (!font || !font->editable || edit.mappings.empty() || edit.mappings.size() > 4096 ||
        !allDistinct(edit.mappings, &UnicodeMapping::code)) {
        throw LocalError("Choose an editable font and unique character codes from this PDF.");
    }
    const auto fontCodes = textsOf(font->codes, &UnicodeMapping::code);
    for (const auto& mapping : edit.mappings) {
        if (!fontCodes.contains(mapping.code) || !isSoundText(mapping)) {
            throw LocalError("Each mapped code needs 1–16 Unicode characters without control "
                             "characters. Compare the result with the visible glyph.");
        }
    }
    // A code that already has text may be left out; one with empty text must be in the edit. If 01
    // reads "A" while 02 and 03 are empty, an edit of 02 alone fails because of 03.
    const auto editCodes = textsOf(edit.mappings, &UnicodeMapping::code);
    const auto mapped = [&](const UnicodeMapping& code) {
        return !code.text.empty() || editCodes.contains(code.code);
    };
    if (!std::ranges::all_of(font->codes, mapped))
        throw LocalError("Map every unresolved character in this font before saving its repair.");
}

void validateMaps(const std::vector<UnicodeMapEdit>& fonts, const PDFInspection& inspection) {
    // Distinct ids ensure that no font gets two competing maps. An empty list passes.
    if (fonts.size() > 100 || !allDistinct(fonts, &UnicodeMapEdit::fontID))
        throw LocalError("Choose each font once, up to 100 fonts per draft.");
    // Built once and shared by all edits, so the font list is not scanned again for each.
    const FontIndex index(inspection);
    for (const auto& edit : fonts)
        validateMap(edit, index);
}

} // namespace

void validate(const std::optional<std::vector<RoleMappingEdit>>& roles,
              const std::optional<std::vector<UnicodeMapEdit>>& fonts,
              const PDFInspection& inspection) {
    // Roles are checked before fonts, so a draft with faults in both reports the role map.
    if (roles)
        validateRoles(*roles, inspection);
    if (fonts)
        validateMaps(*fonts, inspection);
}

void validateEmbedding(const std::optional<std::vector<std::string>>& fontIDs,
                       const PDFInspection& inspection) {
    if (!fontIDs)
        return;
    const FontIndex fonts(inspection);
    // An id the inspection does not list is refused like a font that cannot be embedded.
    const auto embeddable = [&](const std::string& id) {
        const PDFFont* font = fonts.find(id);
        return font && font->embeddable == true;
    };
    if (fontIDs->size() > 200 || !allDistinct(*fontIDs) ||
        !std::ranges::all_of(*fontIDs, embeddable)) {
        throw LocalError(
            "Choose each font to embed once, from the fonts that can take a substitute.");
    }
}

} // namespace pelorin::SemanticRepair
