#include "core/model/SemanticRepair.h"

#include "core/base/Distinct.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <set>

namespace pelorin::SemanticRepair {
namespace {

bool isStandardRole(std::string_view role) {
    return std::ranges::binary_search(RoleMappingEdit::standardRoles(), role);
}

bool mapsEveryUsedRole(const std::vector<RoleMappingEdit>& roles, const PDFInspection& inspection) {
    if (!inspection.roleMap)
        return true;
    return std::ranges::all_of(*inspection.roleMap, [&](const PDFRoleMapping& mapping) {
        return mapping.uses <= 0 || mapping.invalidStandardOverride ||
               std::ranges::find(roles, mapping.custom, &RoleMappingEdit::custom) != roles.end();
    });
}

bool isSoundMapping(const RoleMappingEdit& edit) {
    return !edit.custom.empty() && Text::graphemeCount(edit.custom) <= 120 &&
           !isStandardRole(edit.custom) && isStandardRole(edit.standard);
}

void validateRoles(const std::vector<RoleMappingEdit>& roles, const PDFInspection& inspection) {
    if (inspection.nodes.empty() || roles.size() > 1000 ||
        !allDistinct(roles, &RoleMappingEdit::custom) || !mapsEveryUsedRole(roles, inspection) ||
        !std::ranges::all_of(roles, isSoundMapping)) {
        throw LocalError("Map every custom role used by this PDF to a standard role. Standard "
                         "roles cannot be overridden.");
    }
}

const PDFFont* findFont(const PDFInspection& inspection, const std::string& id) {
    if (!inspection.fonts)
        return nullptr;
    const auto found = std::ranges::find(*inspection.fonts, id, &PDFFont::id);
    return found == inspection.fonts->end() ? nullptr : &*found;
}

bool hasCode(const PDFFont& font, const std::string& code) {
    return std::ranges::find(font.codes, code, &UnicodeMapping::code) != font.codes.end();
}

// Every general-category Cc character is refused, the C1 controls (U+0080 to U+009F) as much as
// the C0 controls and DELETE: none of them is a visible glyph's text.
bool isSoundText(const UnicodeMapping& mapping) {
    const std::size_t scalars = Text::scalarCount(mapping.text);
    return scalars >= 1 && scalars <= 16 && !Text::containsControl(mapping.text);
}

void validateMap(const UnicodeMapEdit& edit, const PDFInspection& inspection) {
    const PDFFont* font = findFont(inspection, edit.fontID);
    if (!font || !font->editable || edit.mappings.empty() || edit.mappings.size() > 4096 ||
        !allDistinct(edit.mappings, &UnicodeMapping::code)) {
        throw LocalError("Choose an editable font and unique character codes from this PDF.");
    }
    for (const auto& mapping : edit.mappings) {
        if (!hasCode(*font, mapping.code) || !isSoundText(mapping)) {
            throw LocalError("Each mapped code needs 1–16 Unicode characters without control "
                             "characters. Compare the result with the visible glyph.");
        }
    }
    const auto mapped = [&](const UnicodeMapping& code) {
        return !code.text.empty() ||
               std::ranges::find(edit.mappings, code.code, &UnicodeMapping::code) !=
                   edit.mappings.end();
    };
    if (!std::ranges::all_of(font->codes, mapped))
        throw LocalError("Map every unresolved character in this font before saving its repair.");
}

void validateMaps(const std::vector<UnicodeMapEdit>& fonts, const PDFInspection& inspection) {
    if (fonts.size() > 100 || !allDistinct(fonts, &UnicodeMapEdit::fontID))
        throw LocalError("Choose each font once, up to 100 fonts per draft.");
    for (const auto& edit : fonts)
        validateMap(edit, inspection);
}

} // namespace

void validate(const std::optional<std::vector<RoleMappingEdit>>& roles,
              const std::optional<std::vector<UnicodeMapEdit>>& fonts,
              const PDFInspection& inspection) {
    if (roles)
        validateRoles(*roles, inspection);
    if (fonts)
        validateMaps(*fonts, inspection);
}

void validateEmbedding(const std::optional<std::vector<std::string>>& fontIDs,
                       const PDFInspection& inspection) {
    if (!fontIDs)
        return;
    const auto embeddable = [&](const std::string& id) {
        const PDFFont* font = findFont(inspection, id);
        return font && font->embeddable == true;
    };
    if (fontIDs->size() > 200 || !allDistinct(*fontIDs) ||
        !std::ranges::all_of(*fontIDs, embeddable)) {
        throw LocalError(
            "Choose each font to embed once, from the fonts that can take a substitute.");
    }
}

} // namespace pelorin::SemanticRepair
