/*
 * Checks a JSON file for sharing repair rules between computers, in both directions. Rules become
 * bytes through exportRules, come back through parse with new ids, and go through plan, which
 * compares them with the saved rules and skips, adds or renames each one. Refusals arrive as
 * LocalError, and the failure helper turns them into plain sentences that the tables can compare.
 * Many parse cases start from one valid file and change a single spot, so that a refusal points to
 * one rule of the format.
 */
#include "core/batch/TeamTemplateFile.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

// Flags start as false and the optional actions as unset, so a test switches on only what it is
// about. Invalid values are possible too: the export test passes the language "en_GB" through here
// and expects exportRules to refuse it.
LocalRepairRule rule(std::string name, std::string language = "",
                     std::optional<std::string> pattern = std::nullopt) {
    return LocalRepairRule::make(std::move(name), std::move(language), false, false,
                                 std::move(pattern), std::nullopt, std::nullopt);
}

// A rule with every choice switched on, the tag proposal included.
LocalRepairRule everyChoice(std::string name, std::string language, std::string pattern) {
    LocalRepairRule made = rule(std::move(name), std::move(language), std::move(pattern));
    made.displayExistingTitle = true;
    made.identifyPDFUA = true;
    made.fixContrast = true;
    made.recognizeScans = true;
    made.proposeTags = true;
    return made;
}

std::string textOf(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The sentence `action` fails with, or "" when it succeeds.
std::string failure(const std::function<void()>& action) {
    // Only LocalError is turned into text. Any other exception leaves this function and fails the
    // running test, so a crash of another kind cannot pass for a refusal.
    try {
        action();
    } catch (const LocalError& error) {
        return error.what();
    }
    return "";
}

// n times the two-scalar cluster "e" + COMBINING ACUTE ACCENT: n characters, 3n bytes.
std::string accented(std::size_t n) {
    // Sets characters apart from bytes and scalars in the length limits. 120 of these make 240
    // scalars and 360 bytes, yet must pass a limit of 120 characters.
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "e\u0301";
    return text;
}

// ---- Export ------------------------------------------------------------------------------------

TEST(TeamTemplateFile, ExportWritesSortedPrettyJson) {
    // The spaces and the line feed around the name must be gone from the output. proposeTags is on
    // in this rule but has no key in the file, because the format does not carry it.
    LocalRepairRule annual =
        everyChoice("  Annual reports / 2025\n", "en-GB", "{filename} – {title}");
    annual.recognizeScans = false;
    // Has neither a language nor a pattern. Both are written as empty strings instead of being
    // left out, since parse refuses a template with a missing field.
    LocalRepairRule forms = rule("Café forms");
    forms.fixContrast = false;
    forms.recognizeScans = true;

    EXPECT_EQ(textOf(TeamTemplateFile::exportRules({annual, forms})), R"({
  "format": "io.pelorin.Pelorin.team-templates",
  "templates": [
    {
      "actions": {
        "fixContrast": true,
        "identifyPDFUA": true,
        "recognizeScans": false
      },
      "houseStyle": {
        "displayExistingTitle": true,
        "language": "en-GB",
        "titlePattern": "{filename} – {title}"
      },
      "name": "Annual reports / 2025"
    },
    {
      "actions": {
        "fixContrast": false,
        "identifyPDFUA": false,
        "recognizeScans": true
      },
      "houseStyle": {
        "displayExistingTitle": false,
        "language": "",
        "titlePattern": ""
      },
      "name": "Caf)"
                                                                      "\u00E9"
                                                                      R"( forms"
    }
  ],
  "version": 1
})");
}

TEST(TeamTemplateFile, ExportRoundTripsWhatTheFileCarries) {
    const LocalRepairRule annual = everyChoice(" Annual reports ", "en-GB", "{title}");
    // An empty pattern and actions set to false do not come back as they went out. The file has
    // one way to write "off", and parse reads it as unset.
    LocalRepairRule plain = rule("Plain", "", "");
    plain.fixContrast = false;
    plain.recognizeScans = false;
    plain.proposeTags = false;

    const auto parsed = TeamTemplateFile::parse(TeamTemplateFile::exportRules({annual, plain}));

    ASSERT_EQ(parsed.size(), 2u);
    // No ids are written to the file, so parse has to make new ones, which must also differ from
    // each other within one file.
    EXPECT_NE(parsed[0].id, annual.id);
    EXPECT_NE(parsed[1].id, plain.id);
    EXPECT_NE(parsed[0].id, parsed[1].id);
    // Trimmed name, no tag proposal; an empty pattern and switched-off actions read as absent.
    LocalRepairRule expectedAnnual = annual;
    // The new ids cannot be predicted, so they are taken from the result. The comparison below
    // then covers the remaining fields at once.
    expectedAnnual.id = parsed[0].id;
    expectedAnnual.name = "Annual reports";
    expectedAnnual.proposeTags = std::nullopt;
    LocalRepairRule expectedPlain = rule("Plain");
    expectedPlain.id = parsed[1].id;
    EXPECT_EQ(parsed[0], expectedAnnual);
    EXPECT_EQ(parsed[1], expectedPlain);
}

TEST(TeamTemplateFile, ExportRefusesWhatCouldNotBeImported) {
    const std::vector<LocalRepairRule> fifty(50, rule("x"));
    // The names run from "Template 0" to "Template 49" and have to differ, because a repeated name
    // is refused and would hide whether fifty rules are allowed.
    std::vector<LocalRepairRule> distinctFifty;
    for (int i = 0; i < 50; ++i)
        distinctFifty.push_back(rule("Template " + std::to_string(i)));
    auto fiftyOne = distinctFifty;
    fiftyOne.push_back(rule("One more"));
    // Export applies the rules of parse and answers with the same sentences, import wording
    // included. Only the empty list and the limit of 50 have sentences of their own, without this
    // prefix.
    const std::string p = "This template file was not imported: ";
    const struct {
        const char* name;
        std::vector<LocalRepairRule> rules;
        std::string expected;
    } cases[] = {
        {"no rules", {}, "Save a template before exporting."},
        {"fifty rules", distinctFifty, ""},
        {"fifty-one rules", fiftyOne, "A template file can hold up to 50 templates."},
        {"names differing in case",
         {rule("Reports"), rule("REPORTS")},
         p + "template 2 repeats another template's name."},
        {"names equal once trimmed",
         {rule("Reports"), rule(" reports ")},
         p + "template 2 repeats another template's name."},
        {"blank name", {rule(" \t")}, p + "template 1 has no name."},
        {"name of 121 characters",
         {rule(accented(121))},
         p + "template 1 has a name longer than 120 characters."},
        {"invalid language",
         {rule("Reports", "en_GB")},
         p + "template 1 has an invalid language code."},
        {"unknown token",
         {rule("Reports", "", "{date}")},
         p + "template 1 has a title pattern with an unknown token."},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(failure([&] { TeamTemplateFile::exportRules(row.rules); }), row.expected)
            << row.name;
    }
}

// ---- Parse -------------------------------------------------------------------------------------

// The house style and actions of the first template of validFile.
const std::string firstStyle =
    R"("houseStyle": {"language": "en-GB", "titlePattern": "{filename}",)"
    R"( "displayExistingTitle": false})";
const std::string firstActions =
    R"("actions": {"identifyPDFUA": true, "fixContrast": false, "recognizeScans": false})";

// The two templates have opposite values for all four switches, so a value read from the wrong
// template or key shows up. The layout matters as well: the cases below search for exact pieces of
// this text, and one of them includes the line break and the two spaces before the first template.
const std::string validFile = R"({"format": "io.pelorin.Pelorin.team-templates", "version": 1,
 "templates": [
  {"name": "Annual reports", )" +
                              firstStyle + ", " + firstActions + R"(},
  {"name": "Forms",
   "houseStyle": {"language": "fr", "titlePattern": "", "displayExistingTitle": true},
   "actions": {"identifyPDFUA": false, "fixContrast": true, "recognizeScans": true}}]})";

// The valid file with the first `from` replaced by `to`.
std::string with(const std::string& from, const std::string& to) {
    // Works on a copy, so no case sees the change of another. Only the first match is replaced, so
    // a piece that stands in both templates, such as "displayExistingTitle", changes in template 1
    // when its value fits there.
    std::string text = validFile;
    const auto at = text.find(from);
    // Reports a piece that is not in the file by its text. The replace below then throws
    // std::out_of_range for npos, so the unchanged file is never tested by mistake.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// The valid file padded with white space after its object to `size` bytes.
std::string padded(std::size_t size) {
    // The size must be at least that of the valid file, because the subtraction is unsigned and
    // would wrap. White space after the object is valid JSON, so nothing but the size can cause a
    // refusal.
    return validFile + std::string(size - validFile.size(), ' ');
}

std::string manyTemplates(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        // A comma goes before each template except the first, so a count of 0 gives an empty but
        // valid list. The number in the name keeps the names distinct, otherwise fifty templates
        // would be refused for repeating one.
        list += std::string(i == 0 ? "" : ",") + R"({"name": "T)" + std::to_string(i) +
                R"(", "houseStyle": {"language": "", "titlePattern": "",
                "displayExistingTitle": false}, "actions": {"identifyPDFUA": false,
                "fixContrast": false, "recognizeScans": false}})";
    }
    return R"({"format": "io.pelorin.Pelorin.team-templates", "version": 1, "templates": [)" +
           list + "]}";
}

TEST(TeamTemplateFile, ParseRefusesEachBrokenRuleWithItsSentence) {
    const std::string p = "This template file was not imported: ";
    // These pieces must match the valid file character by character, spaces included. The language
    // and the pattern below belong to template 1, which is why their refusals name that template.
    const std::string name = R"("name": "Annual reports")";
    const std::string secondName = R"("name": "Forms")";
    const std::string language = R"("language": "en-GB")";
    const std::string pattern = R"("titlePattern": "{filename}")";
    // Limits are tested on both sides: 262'144 bytes, which is 256 * 1024, pass and one more is
    // refused, as with 50 and 51 templates or 120 and 121 characters. The deeply nested case has
    // exactly the allowed size, so it gets past the size limit and has to be refused as JSON
    // without exhausting the stack.
    const struct {
        const char* name;
        // Types are strict. The version may be written 1.0, which is the same number, but not true
        // or "1", and a switch may not be 0 or 1. In texts, an em space alone counts as blank, and
        // a zero-width joiner is treated as a control character. Braces in a pattern may only form
        // {filename} or {title}, so "{{title}}" is refused although it contains a known token.
        std::string file;
        std::string expected; // "" when the file is accepted
    } cases[] = {
        {"the valid file", validFile, ""},
        {"exactly 256 KiB", padded(262'144), ""},
        {"one byte more", padded(262'145), p + "it is larger than 256 KB."},
        {"not JSON", "{\"format\":", p + "it is not a JSON object."},
        {"not UTF-8", with("Forms", "F\xC3\x28rms"), p + "it is not a JSON object."},
        {"an array", "[]", p + "it is not a JSON object."},
        {"nested 256 KiB deep", std::string(262'144, '['), p + "it is not a JSON object."},
        {"a further top-level key", with("\"version\": 1", "\"version\": 1, \"id\": 3"),
         p + "the file has missing or unknown fields."},
        {"no version", with("\"version\": 1,", ""), p + "the file has missing or unknown fields."},
        {"another format", with("Pelorin.team", "Pelorin.other"),
         p + "it is not a Pelorin template file."},
        {"version 1.0", with("\"version\": 1", "\"version\": 1.0"), ""},
        {"version true", with("\"version\": 1", "\"version\": true"),
         p + "it uses a format version this app does not support."},
        {"version as text", with("\"version\": 1", "\"version\": \"1\""),
         p + "it uses a format version this app does not support."},
        {"version 2", with("\"version\": 1", "\"version\": 2"),
         p + "it uses a format version this app does not support."},
        {"no templates", manyTemplates(0), p + "it has no templates."},
        {"templates not a list",
         R"({"format": "io.pelorin.Pelorin.team-templates", "version": 1, "templates": {}})",
         p + "it has no templates."},
        {"fifty templates", manyTemplates(50), ""},
        {"fifty-one templates", manyTemplates(51), p + "it has more than 50 templates."},
        {"a template that is no object", with("[\n  {", "[\"Reports\", {"),
         p + "template 1 is not an object."},
        {"an extra id", with(name, name + R"(, "id": "A")"),
         p + "template 1 has missing or unknown fields."},
        {"a stored tag proposal", with(secondName, secondName + R"(, "proposeTags": true)"),
         p + "template 2 has missing or unknown fields."},
        {"a house style without its pattern", with(pattern + ", ", ""),
         p + "template 1 has missing or unknown fields."},
        {"a name that is a number", with(name, R"("name": 5)"),
         p + "template 1 has an invalid name."},
        {"a name of 120 characters", with(name, "\"name\": \"" + accented(120) + "\""), ""},
        {"a name of 121 characters", with(name, "\"name\": \"" + accented(121) + "\""),
         p + "template 1 has a name longer than 120 characters."},
        {"a tab in the name", with(name, R"("name": "Annual\treports")"),
         p + "template 1 has a name with control characters."},
        {"a joiner in the name", with(name, "\"name\": \"Annual\u200Dreports\""),
         p + "template 1 has a name with control characters."},
        {"a blank name", with(name, "\"name\": \"  \u2003 \""), p + "template 1 has no name."},
        {"a name repeated in other case", with(secondName, R"("name": "ANNUAL REPORTS")"),
         p + "template 2 repeats another template's name."},
        {"a house style that is a list", with(firstStyle, R"("houseStyle": [])"),
         p + "template 1 is missing its house style or actions."},
        {"actions that are a text", with(firstActions, R"("actions": "all")"),
         p + "template 1 is missing its house style or actions."},
        {"an empty language", with(language, R"("language": "")"), ""},
        {"an underscore in the language", with(language, R"("language": "en_GB")"),
         p + "template 1 has an invalid language code."},
        {"a one-letter language", with(language, R"("language": "e")"),
         p + "template 1 has an invalid language code."},
        {"a language of 36 characters",
         with(language, "\"language\": \"en-" + std::string(33, 'a') + "\""),
         p + "template 1 has a language longer than 35 characters."},
        {"a language that is a flag", with(language, R"("language": true)"),
         p + "template 1 has an invalid language."},
        {"both tokens", with(pattern, R"("titlePattern": "{filename} - {title}")"), ""},
        {"a doubled token", with(pattern, R"("titlePattern": "{{title}}")"),
         p + "template 1 has a title pattern with an unknown token."},
        {"another token", with(pattern, R"("titlePattern": "{date}")"),
         p + "template 1 has a title pattern with an unknown token."},
        {"a single brace", with(pattern, R"("titlePattern": "Report }")"),
         p + "template 1 has a title pattern with an unknown token."},
        {"a pattern of 1001 characters",
         with(pattern, "\"titlePattern\": \"" + std::string(1001, 'x') + "\""),
         p + "template 1 has a title pattern longer than 1000 characters."},
        {"a pattern that is null", with(pattern, R"("titlePattern": null)"),
         p + "template 1 has an invalid title pattern."},
        {"title display as 0",
         with("\"displayExistingTitle\": false", "\"displayExistingTitle\": 0"),
         p + "template 1 has an invalid title display setting."},
        {"identification as 1", with("\"identifyPDFUA\": true", "\"identifyPDFUA\": 1"),
         p + "template 1 has an invalid PDF/UA identification setting."},
        {"contrast as 0", with("\"fixContrast\": false", "\"fixContrast\": 0"),
         p + "template 1 has an invalid contrast setting."},
        {"recognition as text", with("\"recognizeScans\": false", "\"recognizeScans\": \"no\""),
         p + "template 1 has an invalid recognition setting."},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(failure([&] { TeamTemplateFile::parse(byteView(row.file)); }), row.expected)
            << row.name;
    }
}

TEST(TeamTemplateFile, ParseKeepsTextsAndReadsSwitchedOffActionsAsAbsent) {
    // The changed file is a temporary that lives until the end of this statement, so the rules
    // must hold their own texts by then.
    const auto rules =
        TeamTemplateFile::parse(byteView(with(R"("Annual reports")", R"("  Annual reports")")));

    ASSERT_EQ(rules.size(), 2u);
    // The two leading spaces stay, because parse does not trim names. Trimming happens on export.
    EXPECT_EQ(rules[0].name, "  Annual reports");
    EXPECT_EQ(rules[0].language, "en-GB");
    EXPECT_EQ(rules[0].titlePattern, "{filename}");
    EXPECT_TRUE(rules[0].identifyPDFUA);
    EXPECT_FALSE(rules[0].displayExistingTitle);
    // The file says false here, and the rule reads it as unset, not as false. The same goes for
    // the empty pattern of the second template below.
    EXPECT_EQ(rules[0].fixContrast, std::nullopt);
    EXPECT_EQ(rules[0].recognizeScans, std::nullopt);
    EXPECT_EQ(rules[1].titlePattern, std::nullopt);
    EXPECT_TRUE(rules[1].displayExistingTitle);
    EXPECT_EQ(rules[1].fixContrast, true);
    EXPECT_EQ(rules[1].recognizeScans, true);
    // Unset in any parsed rule, since a file that carries this key is refused.
    EXPECT_EQ(rules[1].proposeTags, std::nullopt);
}

// ---- Import plan -------------------------------------------------------------------------------

TEST(TeamTemplateFile, PlanSkipsIdenticalRulesAndRenamesClashes) {
    LocalRepairRule saved = rule("Reports", "en-GB", "{title}");
    saved.fixContrast = false;
    LocalRepairRule identical = saved;
    // A different id must not matter: the rule still counts as already saved, because only its
    // content is compared.
    identical.id = Uuid::random();
    identical.fixContrast = std::nullopt; // off either way
    LocalRepairRule changed = identical;
    changed.name = "REPORTS";
    changed.identifyPDFUA = true;
    LocalRepairRule changedAgain = changed;
    changedAgain.name = "reports";
    changedAgain.recognizeScans = true;
    LocalRepairRule fresh = rule("Forms");

    // "REPORTS" clashes with the saved "Reports", since case is ignored, and becomes "REPORTS
    // (imported)". For "reports", the name "reports (imported)" is then taken by the rule planned
    // just before it, so it moves on to "(imported 2)". Names therefore have to be checked against
    // both the saved and the planned rules.
    const auto plan = TeamTemplateFile::plan({identical, changed, fresh, changedAgain}, {saved});

    LocalRepairRule renamed = changed;
    renamed.name = "REPORTS (imported)";
    LocalRepairRule renamedAgain = changedAgain;
    renamedAgain.name = "reports (imported 2)";
    // Holds the rules to add in the order they came, then the names that had to change in their
    // old spelling, then the number skipped as identical.
    const TeamTemplateFile::ImportPlan expected{
        {renamed, fresh, renamedAgain}, {"REPORTS", "reports"}, 1};
    EXPECT_EQ(plan, expected);
}

TEST(TeamTemplateFile, PlanTellsATagProposalFromNone) {
    LocalRepairRule saved = rule("Reports");
    saved.proposeTags = false;
    LocalRepairRule parsed = saved;
    // Unlike fixContrast, where false and unset count as equal, an unset proposeTags differs from
    // false. The rule also keeps the id of the saved one here, which does not make it identical.
    parsed.proposeTags = std::nullopt;

    const auto plan = TeamTemplateFile::plan({parsed}, {saved});

    EXPECT_EQ(plan.alreadySaved, 0);
    ASSERT_EQ(plan.added.size(), 1u);
    EXPECT_EQ(plan.added[0].name, "Reports (imported)");
}

TEST(TeamTemplateFile, PlanCutsALongClashingNameBeforeItsSuffix) {
    const std::string name = accented(120);
    LocalRepairRule first = rule(name);
    // One setting differs in each rule, so neither equals the saved rule nor the other. Without
    // that they would be skipped and no name would need cutting.
    first.identifyPDFUA = true;
    LocalRepairRule second = rule(name);
    second.displayExistingTitle = true;

    const auto plan = TeamTemplateFile::plan({first, second}, {rule(name)});

    ASSERT_EQ(plan.added.size(), 2u);
    // Both names are cut to the same 106 characters, which leaves 14 of the 120 for the suffix,
    // enough for a two-digit number such as " (imported 12)". The suffixes here take 11 and 13
    // characters, giving 117 and 119. The cut counts whole characters, so no "e" loses its accent.
    EXPECT_EQ(plan.added[0].name, accented(106) + " (imported)");
    EXPECT_EQ(plan.added[1].name, accented(106) + " (imported 2)");
    EXPECT_EQ(Text::graphemeCount(plan.added[0].name), 117u);
    EXPECT_EQ(Text::graphemeCount(plan.added[1].name), 119u);
}

TEST(TeamTemplateFile, PlanAddsUpToFiftySavedRules) {
    std::vector<LocalRepairRule> saved;
    for (int i = 0; i < 45; ++i)
        saved.push_back(rule("Saved " + std::to_string(i)));
    std::vector<LocalRepairRule> importing(saved.begin(), saved.begin() + 3); // already saved
    for (int i = 0; i < 5; ++i)
        importing.push_back(rule("New " + std::to_string(i)));

    // Rules that are already saved do not count toward the limit: 45 saved and 5 new make exactly
    // 50, although 8 were passed in.
    const auto plan = TeamTemplateFile::plan(importing, saved);
    EXPECT_EQ(plan.added.size(), 5u);
    EXPECT_EQ(plan.alreadySaved, 3);

    // A sixth new rule makes 51, and the whole import is refused. No shortened plan is returned
    // with the rules that would still fit.
    importing.push_back(rule("New 5"));
    EXPECT_EQ(failure([&] { TeamTemplateFile::plan(importing, saved); }),
              "Importing would exceed the 50 templates this computer can save. Nothing was "
              "imported.");
}

} // namespace
} // namespace pelorin
