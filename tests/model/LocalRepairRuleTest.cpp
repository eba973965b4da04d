/*
 * Checks how a LocalRepairRule turns a PDF's inspection and filename into a draft of edits, or
 * refuses with an exact sentence. Tests start from a plain rule and set only the fields they are
 * about. Tables cover the refusals and the title patterns, the latter by calling the static title
 * function directly, and the remaining tests cover the finished draft and the JSON form.
 */
#include "core/model/LocalRepairRule.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// One sentence serves both a bad name and a bad language code, so the refusal table expects it for
// either.
const std::string templateText =
    "Use a template name and a language code such as en-GB, or leave language empty to "
    "preserve it.";

PDFInspection inspection(const std::string& title, const std::string& version) {
    PDFInspection result = PDFInspection::emptyState();
    result.title = title;
    result.pdfVersion = version;
    return result;
}

// Returns the refusal sentence, or an empty string when the rule applies; the draft itself is
// discarded. Only LocalError is caught, so an exception of another kind fails the test.
std::string failureOf(const LocalRepairRule& rule, const PDFInspection& pdf,
                      const std::string& filename = "Annual report.pdf") {
    try {
        rule.edits(pdf, filename);
    } catch (const LocalError& error) {
        return error.what();
    }
    return "";
}

// With its defaults the rule asks for nothing: no language, no title pattern and both flags off.
// Callers switch on what they need.
LocalRepairRule rule(std::string name = "Reports", std::string language = "") {
    return LocalRepairRule::make(std::move(name), std::move(language), false, false, std::nullopt,
                                 std::nullopt, std::nullopt);
}

TEST(LocalRepairRule, PlainRuleGivesAnEmptyDraft) {
    EXPECT_TRUE(rule().edits(inspection("", "1.7"), "a.pdf").isEmpty());
}

TEST(LocalRepairRule, RefusalTable) {
    const PDFInspection pdf = inspection("Budget", "1.7");
    // The pattern alone could supply a title from the filename, yet the rule is still refused,
    // because displaying the existing title requires the PDF to have one that is not blank.
    auto displayUntitled = rule();
    displayUntitled.displayExistingTitle = true;
    displayUntitled.titlePattern = "{filename}";
    auto titleMissing = rule();
    titleMissing.titlePattern = "{title} 2026";
    auto onlySpaces = rule();
    onlySpaces.titlePattern = "{filename}";
    auto tooLong = rule();
    // Plain text with no placeholder, so the length limit is reached by the pattern alone.
    tooLong.titlePattern = std::string(1001, 'x');
    const std::tuple<const char*, LocalRepairRule, PDFInspection, std::string> cases[] = {
        {"one letter", rule("R", "e"), pdf, templateText},
        {"underscore", rule("R", "en_GB"), pdf, templateText},
        {"nine characters", rule("R", "en-ABCDEFGHI"), pdf, templateText},
        {"blank name", rule(" \n "), pdf, templateText},
        {"121 characters", rule(std::string(121, 'n')), pdf, templateText},
        {"display without title", displayUntitled, inspection("  ", "1.7"),
         "This PDF needs a meaningful title before the display-title rule can be applied."},
        {"title placeholder without title", titleMissing, inspection(" ", "1.7"),
         "The title pattern uses this PDF's title, but it has none."},
        {"too long", tooLong, pdf, "The title pattern must produce 1 to 1,000 characters."},
    };
    for (const auto& [name, candidate, document, sentence] : cases) {
        EXPECT_EQ(failureOf(candidate, document), sentence) << name;
    }
    // The counterpart to the language rows: a two-letter code with a hyphenated region passes.
    EXPECT_EQ(failureOf(rule("R", "en-GB"), pdf), "");
}

TEST(LocalRepairRule, TitleTable) {
    const std::string missing = "The title pattern uses this PDF's title, but it has none.";
    const std::string length = "The title pattern must produce 1 to 1,000 characters.";
    // Holds 1000 characters in 2000 code points. The last row accepts it, which shows that the
    // limit counts characters as read, not code points or bytes.
    const std::string thousand = [] {
        std::string text;
        for (int index = 0; index < 1000; ++index)
            text += "e\u0301"; // one character of two scalars
        return text;
    }();
    // The filename loses its folder and its last extension only, so archive.tar.gz gives
    // archive.tar. Placeholders match exactly, so {TITLE} stays as text, and the result is
    // trimmed. A {title} that arrives through the filename is filled in too, but when the title is
    // empty it gives the length sentence, because only a {title} written in the pattern itself
    // gives the missing-title one.
    const struct {
        const char* pattern;
        std::string filename;
        std::string existing;
        std::string result; // the title, or the refusal sentence
    } cases[] = {
        {"{filename}", "Annual report.pdf", "", "Annual report"},
        {"{filename}", "/tmp/Annual report.pdf", "", "Annual report"},
        {"{filename}", "README", "", "README"},
        {"{filename}", "archive.tar.gz", "", "archive.tar"},
        {"{filename}", "/home/a.b/report", "", "report"},
        {"{filename} x", ".pdf", "", "x"},
        {"{filename} x", "/tmp/", "", "x"},
        {"{filename}{filename}", "a.pdf", "", "aa"},
        {"{filename} ({title}) {x} {TITLE}", "a.b.pdf", " Budget ", "a.b (Budget) {x} {TITLE}"},
        {"  {title}  ", "a.pdf", "\tBudget\n", "Budget"},
        {"{filename}", "{title}.pdf", "Budget", "Budget"},
        {"{filename}", "{title}.pdf", "", length},
        {"{title} 2026", "a.pdf", " \n ", missing},
        {"Report 2026", "a.pdf", " ", "Report 2026"},
        {"{filename}", " .pdf", "", length},
        {"{filename}", std::string(1001, 'x') + ".pdf", "", length},
        {"{filename}", thousand + ".pdf", "", thousand},
    };
    for (const auto& c : cases) {
        std::string title;
        const std::string sentence = test::sentenceOf(
            [&] { title = LocalRepairRule::title(c.pattern, c.filename, c.existing); });
        // sentenceOf gives "no failure" when nothing was thrown. Only then is the title
        // meaningful, so otherwise the sentence is compared instead.
        EXPECT_EQ(sentence == "no failure" ? title : sentence, c.result)
            << c.pattern << " / " << c.filename;
    }
}

TEST(LocalRepairRule, TitlesAndPdfUaPart) {

    auto both = rule("R", "en-GB");
    both.displayExistingTitle = true;
    both.titlePattern = "  {filename}  ";
    both.identifyPDFUA = true;
    // The pattern wins over the existing title, and its outer spaces are trimmed. PDF version 2.0
    // selects PDF/UA part 2, while the 1.7 file below gets part 1.
    const PDFEdits draft = both.edits(inspection(" Budget ", "2.0"), "Annual report.pdf");
    EXPECT_EQ(draft.title, "Annual report");
    EXPECT_EQ(draft.language, "en-GB");
    EXPECT_EQ(draft.pdfuaPart, 2);
    EXPECT_EQ(both.edits(inspection("Budget", "1.7"), "x.pdf").pdfuaPart, 1);
    both.titlePattern.reset();
    // Without a pattern the existing title is taken over as it stands, spaces included.
    EXPECT_EQ(both.edits(inspection(" Budget ", "1.7"), "x.pdf").title, " Budget ");
}

TEST(LocalRepairRule, JsonRoundTripAndRequiredKeys) {
    auto saved = rule("Reports", "de");
    saved.fixContrast = true;
    const std::string text = json::encode(saved.toJson());
    // A setting that was not made is left out of the JSON altogether.
    EXPECT_EQ(text.find("proposeTags"), std::string::npos);
    const auto read = json::decode<LocalRepairRule>(json::parse(text));
    EXPECT_EQ(json::encode(read.toJson()), text);
    auto broken = json::parse(text);
    // This flag is false here but still written, and a document without it is refused; it does not
    // fall back to false.
    broken.erase("identifyPDFUA");
    EXPECT_THROW(json::decode<LocalRepairRule>(broken), json::JsonError);
}

} // namespace
} // namespace pelorin
