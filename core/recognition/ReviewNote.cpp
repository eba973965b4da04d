/*
 * Counts what still needs a person's attention in a document and turns each count above zero into
 * a note. Graphics, headings and tables are counted from the structure plan alone, while character
 * codes and form fields combine the inspection with the draft's edits, so a pending edit already
 * lowers or raises the count. The counting functions keep no state and change nothing. The final
 * function calls them in a fixed order, which is also the order of the notes.
 */
#include "core/recognition/ReviewNote.h"

#include "core/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelorin::LocalSuggestions {

namespace {

// A missing text and one of only white space count the same.
bool isBlank(const std::optional<std::string>& text) {
    return !text || Text::trim(*text).empty();
}

std::size_t undescribedGraphics(const std::vector<StructureItem>& plan) {
    return static_cast<std::size_t>(std::ranges::count_if(plan, [](const StructureItem& item) {
        return (item.role == "Figure" || item.role == "Formula") && isBlank(item.alt);
    }));
}

// The level of a heading role: "H" followed by a decimal number, such as "H2".
std::optional<std::uint64_t> headingLevel(std::string_view role) {
    // A bare "H" has no number and is not counted as a numbered heading.
    if (role.size() < 2 || role.front() != 'H')
        return std::nullopt;
    const std::string_view digits = role.substr(1);
    std::uint64_t level = 0;
    const auto [end, problem] =
        std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The whole rest of the role must be a number that fits: "H2" gives 2 and "H02" also gives 2,
    // while "H2a", "H-1" and an overflowing number give nothing.
    if (problem != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return level;
}

// Headings that go more than one level deeper than the heading before them; the first heading
// is compared with level 0, so a document opening on H2 counts one jump.
std::size_t headingJumps(const std::vector<StructureItem>& plan) {
    std::size_t jumps = 0;
    std::uint64_t previous = 0;
    for (const StructureItem& item : plan) {
        const std::optional<std::uint64_t> level = headingLevel(item.role);
        if (!level)
            continue;
        // The first test keeps the unsigned subtraction from wrapping when the level goes back up.
        // For H1, H3, H4, H2, H4 the steps to H3 and to the last H4 count, giving 2.
        if (*level > previous && *level - previous > 1)
            ++jumps;
        // Updated after a jump too, so a second H3 following H1, H3 is not counted again.
        previous = *level;
    }
    return jumps;
}

// Character codes that neither the font nor the draft's Unicode map for it give a text.
std::size_t unresolvedCodes(const PDFInspection& inspection, const PDFEdits& edits) {
    static const std::vector<UnicodeMapEdit> noMaps;
    static const std::vector<PDFFont> noFonts;
    // The static empty list gives both branches the same type of lasting object, so the reference
    // binds without a copy and does not dangle.
    const std::vector<UnicodeMapEdit>& maps = edits.unicodeMaps ? *edits.unicodeMaps : noMaps;
    std::size_t count = 0;
    for (const PDFFont& font : inspection.fonts ? *inspection.fonts : noFonts) {
        // Only the first map for a font is consulted; a later one with the same font ID has no
        // effect.
        const auto map = std::ranges::find(maps, font.id, &UnicodeMapEdit::fontID);
        for (const UnicodeMapping& code : font.codes) {
            if (!code.text.empty())
                continue;
            // A mapping with an empty text leaves its code unresolved. Codes are counted per font,
            // so code 65 without a text in two fonts counts twice unless each font's map supplies
            // one.
            const bool resolved =
                map != maps.end() &&
                std::ranges::any_of(map->mappings, [&code](const UnicodeMapping& mapping) {
                    return mapping.code == code.code && !mapping.text.empty();
                });
            count += resolved ? 0 : 1;
        }
    }
    return count;
}

std::size_t tableCount(const std::vector<StructureItem>& plan) {
    return static_cast<std::size_t>(std::ranges::count(plan, "Table", &StructureItem::role));
}

// Form fields whose label, after the draft's first label edit for them, is blank.
std::size_t unnamedFields(const PDFInspection& inspection, const PDFEdits& edits) {
    return static_cast<std::size_t>(
        std::ranges::count_if(inspection.forms, [&edits](const PDFField& field) {
            // An edit replaces the field's own label even when it is blank: clearing the label of
            // a named field makes it count, and a new label for an unnamed one removes it.
            const auto edit = std::ranges::find(edits.forms, field.id, &LabelEdit::id);
            return Text::trim(edit != edits.forms.end() ? edit->label : field.label).empty();
        }));
}

} // namespace

std::vector<ReviewNote> reviewNotes(const std::vector<StructureItem>& plan,
                                    const PDFInspection& inspection, const PDFEdits& edits) {
    std::vector<ReviewNote> notes;
    if (const std::size_t count = undescribedGraphics(plan); count > 0)
        notes.push_back({"alternatives",
                         "Describe " + Text::counted(static_cast<std::int64_t>(count),
                                                     "meaningful graphic or formula",
                                                     "meaningful graphics or formulas"),
                         "Inspect their meaning in context. A text model cannot see these graphics "
                         "or invent a reliable description."});
    if (const std::size_t count = headingJumps(plan); count > 0)
        notes.push_back(
            {"headings",
             "Review " + Text::counted(static_cast<std::int64_t>(count), "heading-level jump",
                                       "heading-level jumps"),
             "Check the outline against the actual sections before accepting heading proposals."});
    if (const std::size_t count = unresolvedCodes(inspection, edits); count > 0)
        notes.push_back(
            {"unicode",
             "Resolve " + Text::counted(static_cast<std::int64_t>(count), "unknown character code",
                                        "unknown character codes"),
             "Fonts & tag roles can recover supported mappings locally. Compare every "
             "recovered character with its visible glyph."});
    if (const std::size_t count = tableCount(plan); count > 0)
        notes.push_back({"tables",
                         "Review " + Text::counted(static_cast<std::int64_t>(count),
                                                   "table structure", "table structures"),
                         "Use Table workspace to inspect every row, cell span and header "
                         "association, including page continuations."});
    if (const std::size_t count = unnamedFields(inspection, edits); count > 0)
        notes.push_back(
            {"forms",
             "Name " + Text::counted(static_cast<std::int64_t>(count), "form field", "form fields"),
             "Include the visible label and necessary instructions, then test the "
             "saved control with a keyboard."});
    // Must stay after all the rules, since an empty list is what shows that none of them found
    // anything.
    if (notes.empty())
        notes.push_back({"review", "Continue the accessibility review",
                         "No issues were found by these limited structure rules. Meaning, reading "
                         "order, contrast and reader behavior still need review."});
    return notes;
}

} // namespace pelorin::LocalSuggestions
