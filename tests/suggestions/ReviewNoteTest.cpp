#include "core/recognition/ReviewNote.h"

#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelorin {
namespace {

using namespace test;
using LocalSuggestions::ReviewNote;

const std::string none = "review: Continue the accessibility review";

// Each note as its id and its title.
std::vector<std::string> summary(const std::vector<ReviewNote>& notes) {
    std::vector<std::string> lines;
    for (const ReviewNote& note : notes)
        lines.push_back(note.id + ": " + note.title);
    return lines;
}

std::vector<std::string> notesFor(const Plan& plan, const PDFInspection& inspection = {},
                                  const PDFEdits& edits = {}) {
    return summary(LocalSuggestions::reviewNotes(plan, inspection, edits));
}

Plan roles(const std::vector<std::string>& list) {
    Plan plan;
    for (std::size_t index = 0; index < list.size(); ++index)
        plan.push_back(element("e" + std::to_string(index), list[index]));
    return plan;
}

StructureItem described(const std::string& role, std::optional<std::string> alt) {
    StructureItem item = element("g", role);
    item.alt = std::move(alt);
    return item;
}

PDFFont font(const std::string& id, std::vector<UnicodeMapping> codes) {
    PDFFont result;
    result.id = id;
    result.codes = std::move(codes);
    return result;
}

PDFField field(const std::string& id, const std::string& label) {
    PDFField result;
    result.id = id;
    result.label = label;
    return result;
}

TEST(ReviewNotes, NothingFoundGivesOnlyTheReviewReminder) {
    const auto notes = LocalSuggestions::reviewNotes({}, PDFInspection::emptyState(), {});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              (ReviewNote{"review", "Continue the accessibility review",
                          "No issues were found by these limited structure rules. Meaning, "
                          "reading order, contrast and reader behavior still need review."}));
}

TEST(ReviewNotes, EachRuleCountsWhatItLooksFor) {
    const struct {
        const char* name;
        Plan plan;
        std::string note;
    } cases[] = {
        {"a Figure without alt",
         {described("Figure", std::nullopt)},
         "alternatives: Describe 1 meaningful graphic or formula"},
        {"alt of spaces and line breaks",
         {described("Formula", " \n\t\u2028"), described("Figure", "")},
         "alternatives: Describe 2 meaningful graphics or formulas"},
        {"visible alt", {described("Figure", " A chart ")}, none},
        {"a Caption without alt", {described("Caption", std::nullopt)}, none},
        {"H1 H3 H2 H4", roles({"H1", "H3", "H2", "H4"}), "headings: Review 2 heading-level jumps"},
        {"H2 alone", roles({"H2"}), "headings: Review 1 heading-level jump"},
        {"H1 H2 H1 H2", roles({"H1", "H2", "H1", "H2"}), none},
        {"H between H1 and H3", roles({"H1", "H", "H3"}), "headings: Review 1 heading-level jump"},
        {"paragraphs between levels", roles({"H1", "P", "H2", "P", "H4"}),
         "headings: Review 1 heading-level jump"},
        {"one table", roles({"Table", "TR", "TD"}), "tables: Review 1 table structure"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(notesFor(row.plan), std::vector<std::string>{row.note}) << row.name;
}

TEST(ReviewNotes, UnknownCodesCountUnlessTheDraftMapsThemForTheSameFont) {
    PDFInspection inspection;
    inspection.fonts = {font("F1", {{"01", ""}, {"02", ""}, {"03", "c"}}),
                        font("F2", {{"01", ""}})};
    const auto mapped = [](std::vector<UnicodeMapEdit> maps) {
        PDFEdits edits;
        edits.unicodeMaps = std::move(maps);
        return edits;
    };
    const struct {
        const char* name;
        PDFEdits edits;
        std::string note;
    } cases[] = {
        {"no map edits", {}, "unicode: Resolve 3 unknown character codes"},
        {"one code mapped", mapped({{"F1", {{"01", "a"}}}}),
         "unicode: Resolve 2 unknown character codes"},
        {"an edit with empty text", mapped({{"F1", {{"01", ""}, {"02", "b"}}}}),
         "unicode: Resolve 2 unknown character codes"},
        {"an edit for another font", mapped({{"F2", {{"02", "b"}, {"01", "x"}}}}),
         "unicode: Resolve 2 unknown character codes"},
        {"only the font's first edit counts",
         mapped({{"F1", {{"01", "a"}, {"02", "b"}}}, {"F1", {}}, {"F2", {}}}),
         "unicode: Resolve 1 unknown character code"},
        {"everything mapped", mapped({{"F1", {{"01", "a"}, {"02", "b"}}}, {"F2", {{"01", "x"}}}}),
         none},
    };
    for (const auto& row : cases)
        EXPECT_EQ(notesFor({}, inspection, row.edits), std::vector<std::string>{row.note})
            << row.name;
}

TEST(ReviewNotes, AFieldIsNamedByItsFirstLabelEditElseItsOwnLabel) {
    PDFInspection inspection;
    inspection.forms = {field("a", ""), field("b", ""), field("c", "Name"), field("d", " \n")};
    const struct {
        const char* name;
        std::vector<LabelEdit> edits;
        std::string note;
    } cases[] = {
        {"no edits", {}, "forms: Name 3 form fields"},
        {"edits give labels", {{"a", "Email"}, {"b", "Phone"}, {"d", "Town"}}, none},
        {"an edit of spaces unnames a field",
         {{"a", "Email"}, {"b", "Phone"}, {"d", "Town"}, {"c", "  "}},
         "forms: Name 1 form field"},
        {"the first edit for a field wins",
         {{"a", ""}, {"a", "Email"}, {"b", "x"}, {"d", "y"}},
         "forms: Name 1 form field"},
    };
    for (const auto& row : cases) {
        PDFEdits edits;
        edits.forms = row.edits;
        EXPECT_EQ(notesFor({}, inspection, edits), std::vector<std::string>{row.note}) << row.name;
    }
}

TEST(ReviewNotes, SeveralRulesComeInTheirFixedOrderWithoutTheReminder) {
    PDFInspection inspection;
    inspection.fonts = {font("F1", {{"01", ""}})};
    inspection.forms = {field("a", "")};
    Plan plan = roles({"Table", "H3"});
    plan.push_back(described("Figure", std::nullopt));
    const auto notes = LocalSuggestions::reviewNotes(plan, inspection, {});
    EXPECT_EQ(summary(notes), (std::vector<std::string>{
                                  "alternatives: Describe 1 meaningful graphic or formula",
                                  "headings: Review 1 heading-level jump",
                                  "unicode: Resolve 1 unknown character code",
                                  "tables: Review 1 table structure",
                                  "forms: Name 1 form field",
                              }));
    EXPECT_EQ(notes[0].detail, "Inspect their meaning in context. A text model cannot see these "
                               "graphics or invent a reliable description.");
    EXPECT_EQ(notes[1].detail,
              "Check the outline against the actual sections before accepting heading proposals.");
    EXPECT_EQ(notes[2].detail, "Fonts & tag roles can recover supported mappings locally. Compare "
                               "every recovered character with its visible glyph.");
    EXPECT_EQ(notes[3].detail, "Use Table workspace to inspect every row, cell span and header "
                               "association, including page continuations.");
    EXPECT_EQ(notes[4].detail, "Include the visible label and necessary instructions, then test "
                               "the saved control with a keyboard.");
}

} // namespace
} // namespace pelorin
