/*
 * Fixes the rules by which SemanticRepair accepts or rejects role maps, Unicode maps and fonts to
 * embed. The validation tests start from the inspection built by tagged(), alter it or the edits,
 * and compare the sentence of the resulting failure with the expected one; a run that passes
 * yields "no failure". Sentences are matched as whole strings, so a change of wording has to be
 * made here too.
 */
#include "core/model/SemanticRepair.h"

#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

// One sentence answers all the role map failures below, so it does not tell which rule was broken;
// the row's name does.
const std::string roleSentence = "Map every custom role used by this PDF to a standard role. "
                                 "Standard roles cannot be overridden.";
const std::string fontOnce = "Choose each font once, up to 100 fonts per draft.";
const std::string editableFont =
    "Choose an editable font and unique character codes from this PDF.";
const std::string mappedText = "Each mapped code needs 1–16 Unicode characters without control "
                               "characters. Compare the result with the visible glyph.";
const std::string unresolved =
    "Map every unresolved character in this font before saving its repair.";
const std::string embedSentence =
    "Choose each font to embed once, from the fonts that can take a substitute.";

// Embeddable has three states. False and absent both bar a font from embedding, as F2 and F3 show
// in FontsToEmbed.
PDFFont font(const std::string& id, bool editable, std::optional<bool> embeddable) {
    PDFFont result;
    result.id = id;
    result.editable = editable;
    result.embeddable = embeddable;
    // "01" and "02" are unresolved; "03" already reads as "c".
    result.codes = {{"01", ""}, {"02", ""}, {"03", "c"}};
    return result;
}

// A tagged PDF with the custom roles "Heading" (used) and "Unused" (not used) and an entry that
// redefines the standard role "P"; the font "F1" can be repaired, "F2" cannot.
PDFInspection tagged() {
    PDFInspection inspection = PDFInspection::emptyState();
    PDFNode node;
    node.id = "1";
    node.role = "Heading";
    // This single node makes the PDF count as tagged; once it is removed, even a sound role map is
    // rejected.
    inspection.nodes = {node};
    // The "P" entry has two uses, yet role maps that leave it out pass: only used custom roles
    // need a mapping.
    inspection.roleMap = std::vector<PDFRoleMapping>{
        {"Heading", "H1", 3, false}, {"Unused", "P", 0, false}, {"P", "Span", 2, true}};
    inspection.fonts = std::vector<PDFFont>{font("F1", true, true), font("F2", false, false),
                                            font("F3", true, std::nullopt)};
    return inspection;
}

using Roles = std::optional<std::vector<RoleMappingEdit>>;
using Maps = std::optional<std::vector<UnicodeMapEdit>>;

// The default argument builds a new inspection for each call. The lambda holds references to the
// parameters, so it has to run before this function returns, as it does inside sentenceOf.
std::string failure(const Roles& roles, const Maps& maps,
                    const PDFInspection& inspection = tagged()) {
    return test::sentenceOf([&] { SemanticRepair::validate(roles, maps, inspection); });
}

TEST(SemanticRepair, StandardRolesAreTheFortyNineInCodePointOrder) {
    const auto& roles = RoleMappingEdit::standardRoles();
    EXPECT_EQ(roles.size(), 49u);
    // The next test runs a binary search on this list, which gives reliable answers only if the
    // list is sorted.
    EXPECT_TRUE(std::ranges::is_sorted(roles));
    EXPECT_EQ(roles.front(), "Annot");
    EXPECT_EQ(roles[12], "H1");
    EXPECT_EQ(roles.back(), "Warichu");
    EXPECT_EQ(std::ranges::count(roles, "Artifact"), 0);
    EXPECT_EQ(std::ranges::count(roles, "NonStruct"), 1);
}

TEST(SemanticRepair, EveryPlanRoleButArtifactIsAStandardRole) {
    const auto& roles = RoleMappingEdit::standardRoles();
    // The two sides must agree for each role: found for an ordinary role, not found for Artifact.
    for (const auto& role : StructureItem::roles())
        EXPECT_EQ(std::ranges::binary_search(roles, std::string_view(role)), role != "Artifact")
            << role;
}

TEST(SemanticRepair, RoleMapTable) {
    using Mutation = std::function<void(std::vector<RoleMappingEdit>&, PDFInspection&)>;
    const struct {
        const char* name;
        Mutation mutate;
        std::string sentence;
    } cases[] = {
        {"used role mapped", [](auto&, auto&) {}, "no failure"},
        {"unused role mapped as well",
         [](auto& r, auto&) {
             // A role with zero uses may be mapped but need not be, since the row above passes
             // without it.
             r.push_back({"Unused", "Span"});
         },
         "no failure"},
        {"custom role of 120 characters",
         [](auto& r, auto&) {
             // A custom name that the PDF does not list is accepted. 120 characters is the longest
             // name that passes; the row with 121 fails.
             r.push_back({std::string(120, 'c'), "P"});
         },
         "no failure"},
        {"used role missing", [](auto& r, auto&) { r[0].custom = "Other"; }, roleSentence},
        {"mapped to Artifact", [](auto& r, auto&) { r[0].standard = "Artifact"; }, roleSentence},
        {"mapped to a role in another case", [](auto& r, auto&) { r[0].standard = "h1"; },
         roleSentence},
        {"standard role overridden",
         [](auto& r, auto&) {
             // Heading stays correctly mapped here, so the added entry alone causes the failure.
             r.push_back({"P", "Span"});
         },
         roleSentence},
        {"custom role twice",
         [](auto& r, auto&) {
             // Another target does not make the entry distinct: the custom name may occur once.
             r.push_back({"Heading", "H2"});
         },
         roleSentence},
        {"empty custom role",
         [](auto& r, auto&) {
             r.push_back({"", "P"});
         },
         roleSentence},
        {"custom role of 121 characters",
         [](auto& r, auto&) {
             r.push_back({std::string(121, 'c'), "P"});
         },
         roleSentence},
        {"untagged PDF", [](auto&, auto& pdf) { pdf.nodes.clear(); }, roleSentence},
        {"no role map in the PDF",
         [](auto& r, auto& pdf) {
             // With no role map there is nothing to cover, so an empty list passes. The same list
             // fails against tagged(), as shown after the loop.
             pdf.roleMap.reset();
             r.clear();
         },
         "no failure"},
    };
    for (const auto& c : cases) {
        // Both values are rebuilt for each row because the mutation changes them in place.
        std::vector<RoleMappingEdit> roles = {{"Heading", "H1"}};
        PDFInspection pdf = tagged();
        c.mutate(roles, pdf);
        EXPECT_EQ(failure(roles, std::nullopt, pdf), c.sentence) << c.name;
    }
    // An empty list is still checked and leaves Heading unmapped, whereas an absent list asks for
    // no role repair and is skipped.
    EXPECT_EQ(failure(std::vector<RoleMappingEdit>{}, std::nullopt), roleSentence);
    EXPECT_EQ(failure(std::nullopt, std::nullopt), "no failure");
}

TEST(SemanticRepair, RoleMapCount) {
    std::vector<RoleMappingEdit> roles = {{"Heading", "H1"}};
    // Heading plus Custom1 to Custom999 makes 1000 entries, the most that pass; Custom1000 below
    // is one too many.
    for (int index = 1; index < 1000; ++index)
        roles.push_back({"Custom" + std::to_string(index), "Span"});
    EXPECT_EQ(failure(roles, std::nullopt), "no failure");
    roles.push_back({"Custom1000", "Span"});
    EXPECT_EQ(failure(roles, std::nullopt), roleSentence);
}

TEST(SemanticRepair, UnicodeMapTable) {
    using Mutation = std::function<void(UnicodeMapEdit&)>;
    // Some rows break two rules and so fix which is reported. Changing the second code to "01"
    // repeats a code and also leaves "02" unmapped, and the repeat wins; likewise, clearing the
    // mappings does not give the sentence about unresolved characters. Length is counted in
    // scalars: the combining row has 16 letters plus U+0301, which makes 17.
    const struct {
        const char* name;
        Mutation mutate;
        std::string sentence;
    } cases[] = {
        {"both unresolved codes mapped", [](auto&) {}, "no failure"},
        {"resolved code remapped too",
         [](auto& m) {
             // "03" already has a text, so mapping it is optional but allowed.
             m.mappings.push_back({"03", "C"});
         },
         "no failure"},
        {"sixteen scalars", [](auto& m) { m.mappings[0].text = std::string(16, 'f'); },
         "no failure"},
        {"ligature of two letters", [](auto& m) { m.mappings[0].text = "fi"; }, "no failure"},
        {"unknown font", [](auto& m) { m.fontID = "F9"; }, editableFont},
        {"font not editable", [](auto& m) { m.fontID = "F2"; }, editableFont},
        {"no mappings", [](auto& m) { m.mappings.clear(); }, editableFont},
        {"code twice", [](auto& m) { m.mappings[1].code = "01"; }, editableFont},
        {"code the font lacks",
         [](auto& m) {
             // Both unresolved codes remain mapped, so the failure comes from "04", which the font
             // does not have.
             m.mappings.push_back({"04", "d"});
         },
         mappedText},
        {"empty text", [](auto& m) { m.mappings[0].text = ""; }, mappedText},
        {"seventeen scalars", [](auto& m) { m.mappings[0].text = std::string(17, 'f'); },
         mappedText},
        {"combining sequence counts as two",
         [](auto& m) { m.mappings[0].text = "fffffffffffffffe\u0301"; }, mappedText},
        {"tab", [](auto& m) { m.mappings[0].text = "\t"; }, mappedText},
        {"delete", [](auto& m) { m.mappings[0].text = "a\x7F"; }, mappedText},
        {"C1 control", [](auto& m) { m.mappings[0].text = "a\u0085"; }, mappedText},
        {"last C1 control", [](auto& m) { m.mappings[0].text = "\u009F"; }, mappedText},
        {"one unresolved code left", [](auto& m) { m.mappings.pop_back(); }, unresolved},
    };
    for (const auto& c : cases) {
        // This edit is sound as it stands, covering exactly the two unresolved codes of F1.
        UnicodeMapEdit edit{"F1", {{"01", "a"}, {"02", "b"}}};
        c.mutate(edit);
        EXPECT_EQ(failure(std::nullopt, std::vector<UnicodeMapEdit>{edit}), c.sentence) << c.name;
    }
}

TEST(SemanticRepair, UnicodeMapListRules) {
    // An empty list names no font and passes; a listed font with no mappings fails in the table
    // above.
    EXPECT_EQ(failure(std::nullopt, std::vector<UnicodeMapEdit>{}), "no failure");
    const UnicodeMapEdit sound{"F1", {{"01", "a"}, {"02", "b"}}};
    EXPECT_EQ(failure(std::nullopt, std::vector<UnicodeMapEdit>{sound, sound}), fontOnce);
    EXPECT_EQ(failure(std::nullopt, std::vector<UnicodeMapEdit>(101, sound)), fontOnce);
    // The role map is checked first.
    EXPECT_EQ(failure(std::vector<RoleMappingEdit>{}, std::vector<UnicodeMapEdit>{sound, sound}),
              roleSentence);

    PDFInspection large = tagged();
    // This reference points into the font list of large, so that list must not grow while big is
    // in use. Growing the codes inside the font is harmless.
    PDFFont& big = large.fonts->front();
    big.codes.clear();
    UnicodeMapEdit full{"F1", {}};
    // Codes 0 to 4096 make 4097 mappings, one above the limit. Each is unresolved and mapped, so
    // no other rule can fail first.
    for (int code = 0; code < 4097; ++code) {
        big.codes.push_back({std::to_string(code), ""});
        full.mappings.push_back({std::to_string(code), "x"});
    }
    EXPECT_EQ(failure(std::nullopt, std::vector<UnicodeMapEdit>{full}, large), editableFont);
    // Code and mapping go together: dropping only the mapping would leave a character unresolved,
    // and dropping only the code would leave a mapping the font lacks. The 4096 that remain pass.
    big.codes.pop_back();
    full.mappings.pop_back();
    EXPECT_EQ(failure(std::nullopt, std::vector<UnicodeMapEdit>{full}, large), "no failure");
}

TEST(SemanticRepair, FontsToEmbed) {
    const auto embed = [](std::optional<std::vector<std::string>> ids,
                          const PDFInspection& pdf = tagged()) {
        return test::sentenceOf([&] { SemanticRepair::validateEmbedding(ids, pdf); });
    };
    EXPECT_EQ(embed(std::nullopt), "no failure");
    EXPECT_EQ(embed(std::vector<std::string>{}), "no failure");
    // F1 passes alone, so the next line fails only because the id is repeated.
    EXPECT_EQ(embed(std::vector<std::string>{"F1"}), "no failure");
    EXPECT_EQ(embed(std::vector<std::string>{"F1", "F1"}), embedSentence);
    EXPECT_EQ(embed(std::vector<std::string>{"F2"}), embedSentence);
    EXPECT_EQ(embed(std::vector<std::string>{"F3"}), embedSentence); // embeddable absent
    EXPECT_EQ(embed(std::vector<std::string>{"F9"}), embedSentence);

    PDFInspection many = tagged();
    std::vector<std::string> ids;
    for (int index = 0; index < 201; ++index) {
        ids.push_back("E" + std::to_string(index));
        // These fonts are embeddable but not editable, which shows that embedding does not depend
        // on editable. Each id gets a matching font, so with 201 distinct ids only the count can
        // fail.
        many.fonts->push_back(font(ids.back(), false, true));
    }
    EXPECT_EQ(embed(ids, many), embedSentence);
    // The font itself stays in the inspection; 200 ids pass because the limit applies to the
    // chosen ids, not to the fonts in the PDF.
    ids.pop_back();
    EXPECT_EQ(embed(ids, many), "no failure");
}

} // namespace
} // namespace pelorin
