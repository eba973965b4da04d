// The fonts and tag roles draft over a fake host: loading, the code fields, recovered texts,
// reset, the code search, role edits and the arguments and outcome of a save.

#include "Pelorin/model/tools/SemanticDraft.h"
#include "tests/semantic_workspace/SemanticFixture.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

using Mappings = std::vector<UnicodeMapping>;

class SemanticDraftTest : public ::testing::Test {
protected:
    FakeSemanticHost host;

    SemanticDraftTest() { host.open = semanticProject(); }

    SemanticDraft start() { return SemanticDraft(host, "en_US"); }
    const PDFFont& fontAt(std::size_t index) const {
        return (*host.open->inspection->fonts)[index];
    }
    const UnicodeMapping& codeOf(std::size_t font, std::size_t code) const {
        return fontAt(font).codes[code];
    }
};

TEST_F(SemanticDraftTest, LoadsFromTheInspectionWithoutOverridesWhenTheDraftHasNoRoleMap) {
    SemanticDraft draft = start();
    EXPECT_EQ(draft.roles(), (std::vector<RoleMappingEdit>{{"Heading", "H1"}, {"Aside", "Note"}}));
    EXPECT_FALSE(draft.rolesChanged());
    EXPECT_TRUE(draft.mappings().empty());
    EXPECT_TRUE(draft.embed().empty());
    EXPECT_EQ(draft.selected(), "F1");
    EXPECT_EQ(draft.mode(), SemanticDraft::Mode::fonts);
}

TEST_F(SemanticDraftTest, LoadsTheDraftsOwnListsAsStored) {
    host.open->edits.roleMap = std::vector<RoleMappingEdit>{{"Heading", "H2"}};
    host.open->edits.unicodeMaps = std::vector<UnicodeMapEdit>{{"F1", {{"61", "a"}}}};
    host.open->edits.embedFonts = std::vector<std::string>{"F2", "F1"};
    SemanticDraft draft = start();
    EXPECT_EQ(draft.roles(), (std::vector<RoleMappingEdit>{{"Heading", "H2"}}));
    EXPECT_TRUE(draft.rolesChanged());
    EXPECT_EQ(draft.mappings(), (std::vector<UnicodeMapEdit>{{"F1", {{"61", "a"}}}}));
    EXPECT_EQ(draft.embed(), (std::set<std::string>{"F1", "F2"}));
    // Saving without edits sends the loaded role map again.
    EXPECT_EQ(draft.saveArguments().roles, host.open->edits.roleMap);
}

TEST_F(SemanticDraftTest, WithoutAProjectNothingLoadsAndSavingIsRefused) {
    host.open.reset();
    SemanticDraft draft = start();
    EXPECT_EQ(draft.selected(), std::nullopt);
    EXPECT_TRUE(draft.roles().empty());
    EXPECT_EQ(draft.fontsView(), SemanticDraft::FontsView::none);
    EXPECT_FALSE(draft.save());
    EXPECT_EQ(draft.error(), "Editing is not available.");
}

TEST_F(SemanticDraftTest, FontInspectionReasonWinsOverTheFontList) {
    PDFInspection inspection = semanticInspection();
    inspection.fontReason = "Fonts could not be read from this PDF.";
    host.open = semanticProject(inspection);
    EXPECT_EQ(start().fontsView(), SemanticDraft::FontsView::unavailable);
    EXPECT_EQ(start().fontReason(), "Fonts could not be read from this PDF.");

    inspection.fontReason = "";
    host.open = semanticProject(inspection);
    EXPECT_EQ(start().fontsView(), SemanticDraft::FontsView::fonts);
    inspection.fonts.reset();
    host.open = semanticProject(inspection);
    EXPECT_EQ(start().fontsView(), SemanticDraft::FontsView::none);
    EXPECT_EQ(start().selected(), std::nullopt);
}

TEST_F(SemanticDraftTest, TypedTextsFollowTheFieldRules) {
    SemanticDraft draft = start();
    const UnicodeMapping& a = codeOf(0, 0);  // "41" reads "A"
    const UnicodeMapping& u1 = codeOf(0, 3); // "61" unresolved
    const UnicodeMapping& caption = codeOf(2, 0);

    draft.setMapping("F1", u1, "a");
    draft.setMapping("F10", caption, "C");
    draft.setMapping("F1", a, "Á");
    // The changed font's entry moves to the end; within it the changed code goes last.
    EXPECT_EQ(draft.mappings(), (std::vector<UnicodeMapEdit>{{"F10", {{"01", "C"}}},
                                                             {"F1", {{"61", "a"}, {"41", "Á"}}}}));
    EXPECT_EQ(draft.mappedText("F1", a), "Á");
    EXPECT_EQ(draft.mappedText("F1", codeOf(0, 4)), "") << "an undrafted code shows the PDF's text";

    // Typing the original back removes the mapping; clearing a field that has text drafts the
    // empty text.
    draft.setMapping("F1", u1, "");
    draft.setMapping("F1", a, "");
    EXPECT_EQ(draft.mappings(),
              (std::vector<UnicodeMapEdit>{{"F10", {{"01", "C"}}}, {"F1", {{"41", ""}}}}));

    // A canonically equal spelling is still a change: nothing is normalised.
    const UnicodeMapping& yDiaeresis = codeOf(0, 1); // "00ff" reads precomposed "ÿ"
    draft.setMapping("F1", yDiaeresis, "y\u0308");
    EXPECT_EQ(draft.mappedText("F1", yDiaeresis), "y\u0308");
    EXPECT_EQ(draft.mappings().back().mappings.size(), 2U);
    draft.setMapping("F1", yDiaeresis, yDiaeresis.text);

    // The last removal drops the font's entry.
    draft.setMapping("F10", caption, "c");
    EXPECT_FALSE(draft.hasDraft("F10"));
    EXPECT_EQ(draft.mappings(), (std::vector<UnicodeMapEdit>{{"F1", {{"41", ""}}}}));
    // An empty mapping is refused on save with the text rule, and the draft stays.
    EXPECT_FALSE(draft.save());
    EXPECT_EQ(draft.error(), mappedTextRefusal);
    EXPECT_EQ(draft.mappings(), (std::vector<UnicodeMapEdit>{{"F1", {{"41", ""}}}}));
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(SemanticDraftTest, ClearingTheLastChangeSendsNoUnicodeMaps) {
    SemanticDraft draft = start();
    draft.setMapping("F10", codeOf(2, 0), "C");
    draft.setMapping("F10", codeOf(2, 0), "c");
    EXPECT_TRUE(draft.mappings().empty());
    EXPECT_FALSE(draft.hasDraft("F10"));
    EXPECT_EQ(draft.saveArguments().fonts, std::nullopt);
}

TEST_F(SemanticDraftTest, RecoveredTextsFillOnlyUndraftedCodesWithoutTheirSource) {
    SemanticDraft draft = start();
    draft.setMapping("F1", codeOf(0, 0), "a-acute");
    draft.setEmbedded("F1", true);
    draft.reviewRecoveredMappings();
    EXPECT_EQ(draft.mappings(),
              (std::vector<UnicodeMapEdit>{{"F1", {{"41", "a-acute"}, {"61", "a"}}}}));
    EXPECT_EQ(SemanticDraft::recoverySource(fontAt(0), "61"), "Font encoding");

    // Reset drops the font's Unicode map draft and leaves its embedding.
    draft.resetFont();
    EXPECT_TRUE(draft.mappings().empty());
    EXPECT_EQ(draft.embed(), (std::set<std::string>{"F1"}));

    // A font whose map cannot be repaired takes no suggestions.
    PDFInspection inspection = semanticInspection();
    (*inspection.fonts)[0].editable = false;
    host.open = semanticProject(inspection);
    SemanticDraft locked = start();
    locked.reviewRecoveredMappings();
    EXPECT_TRUE(locked.mappings().empty());
}

TEST_F(SemanticDraftTest, SearchFoldsCaseOverCodesAndOriginalTextsOnly) {
    SemanticDraft draft = start();
    draft.setMapping("F1", codeOf(0, 3), "ff");
    struct SearchCase {
        const char* search;
        std::vector<std::size_t> shown;
    };
    const SearchCase cases[] = {
        {"", {0, 1, 2, 3, 4}},
        // "46" reads "FF" and code "00ff" contains it; the drafted "ff" of "61" does not count.
        {"ff", {1, 2}},
        {"FF", {1, 2}},
        {"Ÿ", {1}},
        {"6", {2, 3, 4}},
        {"zz", {}},
    };
    for (const SearchCase& row : cases) {
        SCOPED_TRACE(row.search);
        draft.setSearch(row.search);
        EXPECT_EQ(draft.visibleCodes(), row.shown);
    }
}

TEST_F(SemanticDraftTest, SaveArgumentsFollowWhatChanged) {
    SemanticDraft draft = start();
    SemanticDraft::SaveArguments untouched = draft.saveArguments();
    EXPECT_EQ(untouched.roles, std::nullopt) << "an unchanged role map stays absent";
    EXPECT_EQ(untouched.fonts, std::nullopt);
    EXPECT_TRUE(untouched.embed.empty());
    ASSERT_TRUE(draft.save());
    ASSERT_EQ(host.writes.size(), 1U);
    EXPECT_EQ(host.writes[0].embed, std::vector<std::string>{}) << "the embed list is always sent";
    EXPECT_EQ(host.writes[0].roles, std::nullopt);

    draft.setEmbedded("F2", true);
    draft.setEmbedded("F10", true);
    draft.setEmbedded("F1", true);
    draft.setEmbedded("F1", false);
    draft.setStandard(1, "Aside");
    draft.setStandard(1, "Note");
    const SemanticDraft::SaveArguments changed = draft.saveArguments();
    EXPECT_EQ(changed.embed, (std::vector<std::string>{"F10", "F2"}));
    EXPECT_EQ(changed.roles, (std::vector<RoleMappingEdit>{{"Heading", "H1"}, {"Aside", "Note"}}));
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(host.open->edits.embedFonts, (std::vector<std::string>{"F10", "F2"}));
    EXPECT_EQ(draft.error(), std::nullopt);
}

TEST_F(SemanticDraftTest, RoleCardsAndOverrides) {
    SemanticDraft draft = start();
    ASSERT_TRUE(draft.hasInvalidOverride());
    draft.removeInvalidOverrides();
    EXPECT_TRUE(draft.rolesChanged());
    EXPECT_EQ(draft.usesLine("Heading"), "Used by 3 tags");
    EXPECT_EQ(draft.usesLine("Missing"), "Used by 0 tags");

    // A card left at "Choose a role" blocks the save once roles are sent.
    draft.setStandard(1, "");
    EXPECT_FALSE(draft.save());
    EXPECT_EQ(draft.error(), roleRefusal);
    EXPECT_EQ(draft.roles()[1], (RoleMappingEdit{"Aside", ""}));
    // The unused role's card can go, and then the save passes without the override.
    ASSERT_EQ(draft.inspected("Aside")->uses, 0);
    draft.removeRole(1);
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(host.open->edits.roleMap, (std::vector<RoleMappingEdit>{{"Heading", "H1"}}));
    // The error of the refused save stays while the sheet is open.
    EXPECT_EQ(draft.error(), roleRefusal);
}

TEST_F(SemanticDraftTest, SheetTexts) {
    PDFFont font = fontAt(1);
    EXPECT_EQ(SemanticDraft::fontTitle(font), "Unnamed font");
    EXPECT_EQ(SemanticDraft::fontSummary(font), "Not embedded · 1 used code");
    EXPECT_EQ(SemanticDraft::fontSummary(fontAt(2)), "Embedded · 1 used code");
    EXPECT_EQ(SemanticDraft::fontSummary(fontAt(0)), "Not embedded · 5 used codes");
    EXPECT_EQ(SemanticDraft::fontPages(fontAt(0)), "Type1 · Pages 2, 3");
    EXPECT_EQ(SemanticDraft::recoveredLabel(fontAt(0)), "2 characters recovered locally");
    font.recovery = std::vector<RecoveredUnicode>{{"01", "x", "cmap"}};
    EXPECT_EQ(SemanticDraft::recoveredLabel(font), "1 character recovered locally");
    EXPECT_EQ(SemanticDraft::embedWarning(font),
              "Font embedding still needs the original font or a new source export.");
    font.embedReason = "This font is a Type3 font.";
    EXPECT_EQ(SemanticDraft::embedWarning(font), "This font is a Type3 font.");
    EXPECT_EQ(SemanticDraft::originalShown(""), "Unknown");
    EXPECT_EQ(SemanticDraft::originalShown(" "), "Space");
    EXPECT_EQ(SemanticDraft::originalShown("  "), "  ");
}

} // namespace
} // namespace pelorin::test
