/*
 * Checks how passages are screened, recognised and compared with the declared language. A text
 * must first have enough words and letters and not be mostly capitals; only then is a recogniser
 * asked, and its guess counts from a set confidence upwards. The analysis then either lists
 * passages in another language or, when most of the text disagrees with the declaration, names
 * that language once for the whole document. A scripted recogniser keeps those rules apart from
 * the quality of real recognition, which only the last test uses.
 */
#include "core/checks/LanguageAdvisory.h"

#include "core/base/CancellationError.h"
#include "core/checks/Cld2LanguageRecognizer.h"

#include <gtest/gtest.h>

#include <map>

namespace pelorin {
namespace {

using LanguageAdvisory::Source;

// The analysis polls this callback and stops with a CancellationError once it returns true. Tests
// that are not about cancelling pass this one.
const auto notCancelled = [] { return false; };

// Answers by the first word of the sample ("de" for a sample starting "de ..."), with the
// confidence given for that word, and remembers what it was asked.
struct FakeRecognizer : LanguageRecognizer {
    std::map<std::string, double> confidence;
    // Recording happens inside a const method, hence mutable.
    mutable std::vector<std::string> asked;

    std::optional<LanguageGuess> recognize(std::string_view sample) const override {
        asked.emplace_back(sample);
        // If there is no space, find returns npos and substr takes the whole sample as the code.
        const std::string code(sample.substr(0, sample.find(' ')));
        const auto found = confidence.find(code);
        // Words without a set confidence get 0.99, well above the limit, so a test names only the
        // codes whose confidence matters.
        return LanguageGuess{code, found == confidence.end() ? 0.99 : found->second};
    }
};

// A text of six words and at least 40 letters whose first word is `code`.
std::string textIn(const std::string& code) {
    return code + " alphabetical letters enough to be recognised properly";
}

TEST(LanguageAdvisory, RecognitionFilters) {
    FakeRecognizer fake;
    struct Case {
        std::string text;
        bool recognised;
    };
    // Each pair of rows sits on either side of a limit. The first row has plenty of letters but
    // only five words. In the address row five words are left once the three addresses and 2024
    // are dropped. The capitals are 24 of 40 letters in the row that fails and 23 of 40 in the row
    // that passes.
    const Case cases[] = {
        {"Fivewordsonly withverylong wordsthatholdplenty oflettersindeed attheend", false},
        {"abcdefg abcdefg abcdefg abcdefg abcdefg abcd", false}, // six words, 39 letters
        {"abcdefg abcdefg abcdefg abcdefg abcdefg abcde", true}, // six words, 40 letters
        // Addresses and digit-only words do not count as words.
        {"https://example.org www.example.org me@example.org 2024 abcdefghij klmnopqrst "
         "uvwxyzabcd efghijklmn opqrstuvwx",
         false},
        {"ABCDEFG ABCDEFG ABCDEFG ABCdefg abcdefg abcde", false}, // 60 % capitals
        {"ABCDEFG ABCDEFG ABCDEFG ABcdefg abcdefg abcde", true},  // 57.5 %
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageAdvisory::recognize(c.text, fake).has_value(), c.recognised) << c.text;
    }
    // The rows above were recorded as well, so the list is emptied to leave one sample.
    fake.asked.clear();
    LanguageAdvisory::recognize("seeing https://x.org nowadays abcdefgh ijklmnop qrstuvwx yzabcdef",
                                fake);
    // Addresses are taken out before the recogniser sees the text, so they cannot sway its guess.
    // The six words that remain still meet the minimum.
    EXPECT_EQ(fake.asked,
              std::vector<std::string>{"seeing nowadays abcdefgh ijklmnop qrstuvwx yzabcdef"});
}

TEST(LanguageAdvisory, PassagesAgainstDeclaredLanguages) {
    FakeRecognizer fake;
    // One confidence lies just under the 0.9 limit and one exactly on it. Only the second is
    // accepted.
    fake.confidence = {{"it", 0.89}, {"es", 0.9}};
    const std::vector<Source> sources{
        {1, "e1", textIn("en"), ""},         {1, "e2", textIn("de"), ""},
        {2, "e3", textIn("fr"), "fr-CA"}, // the element declares French already
        {2, "e4", textIn("it"), ""},      // below 0.9
        {3, std::nullopt, textIn("es"), ""}, {3, "e6", "too short", ""},
        {4, "e7", textIn("en"), ""},         {4, "e8", textIn("en"), ""},
        {4, "e9", textIn("en"), ""},
    };
    const auto report = LanguageAdvisory::analyze(sources, "en-GB", fake, notCancelled);
    // All nine sources count as checked except the short one. A guess with too little confidence
    // still counts, although it yields no passage.
    EXPECT_EQ(report.checked, 8);
    EXPECT_FALSE(report.note);
    EXPECT_FALSE(report.documentMismatch);
    ASSERT_EQ(report.passages.size(), 2u);
    EXPECT_EQ(report.passages[0].language, "de");
    // The id joins the page, the element and the first 40 characters of the text with colons. A
    // source without an element leaves its part empty, as in "3::" below.
    EXPECT_EQ(report.passages[0].id(), "1:e2:de alphabetical letters enough to be rec");
    EXPECT_EQ(report.passages[1].id(), "3::es alphabetical letters enough to be rec");
    EXPECT_EQ(report.passages[1].confidence, 0.9);

    // Regional variants share their primary subtag with the declared language.
    const std::vector<Source> brazilian{{1, "p", textIn("pt-BR"), ""}};
    // pt-BR and pt-PT both reduce to "pt", so there is nothing to report.
    EXPECT_TRUE(LanguageAdvisory::analyze(brazilian, "pt-PT", fake, notCancelled).passages.empty());
}

TEST(LanguageAdvisory, MostlyAnotherLanguageNamesTheDocumentLanguage) {
    FakeRecognizer fake;
    const auto sourcesWith = [](int german) {
        std::vector<Source> sources;
        for (int i = 0; i < 10; ++i) {
            sources.push_back({1, "e" + std::to_string(i), textIn(i < german ? "de" : "en"), ""});
        }
        return sources;
    };
    // Six of ten passages are German, which is more than half. The document language is then
    // questioned once, and the list of single passages stays empty.
    const auto mismatch = LanguageAdvisory::analyze(sourcesWith(6), "en", fake, notCancelled);
    EXPECT_TRUE(mismatch.passages.empty());
    EXPECT_EQ(mismatch.documentMismatch, "de");
    EXPECT_EQ(mismatch.note, "Most of this document reads as German, but its language is set to "
                             "en. Check the document language first.");
    // Exactly half is not yet most, so the five German passages are listed one by one.
    EXPECT_EQ(LanguageAdvisory::analyze(sourcesWith(5), "en", fake, notCancelled).passages.size(),
              5u);

    // Without a declared language, the language of most text is the baseline and no mismatch
    // is ever named.
    const auto undeclared = LanguageAdvisory::analyze(sourcesWith(3), "", fake, notCancelled);
    // Seven English passages set the baseline, and the three German ones stand out against it.
    EXPECT_EQ(undeclared.passages.size(), 3u);
    EXPECT_FALSE(undeclared.documentMismatch);
}

TEST(LanguageAdvisory, NothingLongEnoughAndLimitsAndCancellation) {
    FakeRecognizer fake;
    const auto empty = LanguageAdvisory::analyze({{1, "a", "Short", ""}}, "en", fake, notCancelled);
    EXPECT_EQ(empty.checked, 0);
    EXPECT_EQ(empty.note, "No passage was long enough to check. Passages need at least 6 words "
                          "and 40 letters.");

    // German makes up 2,500 of 5,100 passages, just under half. A larger share would name a
    // document mismatch and empty the list, and the cap of 2,000 passages would not be reached.
    std::vector<Source> many(2'500, Source{1, std::nullopt, textIn("de"), ""});
    many.insert(many.end(), 2'600, Source{1, std::nullopt, textIn("en"), ""});
    const auto limited = LanguageAdvisory::analyze(many, "en", fake, notCancelled);
    EXPECT_EQ(limited.passages.size(), 2'000u);

    fake.asked.clear();
    EXPECT_THROW(LanguageAdvisory::analyze(many, "en", fake, [] { return true; }),
                 CancellationError);
    EXPECT_TRUE(fake.asked.empty()) << "cancelled before the first source";
}

TEST(LanguageAdvisory, PrimarySubtagsAndEnglishNames) {
    // The code is split at hyphens and underscores, and the first part that is not empty is put in
    // lower case. Leading, trailing or doubled separators therefore do no harm.
    for (const char* code : {"en-GB", "EN_gb", "en", "-en-", "en__US"}) {
        EXPECT_EQ(LanguageAdvisory::primary(code), "en") << code;
    }
    EXPECT_EQ(LanguageAdvisory::primary("-_"), "");
    EXPECT_EQ(LanguageAdvisory::displayName("de"), "German");
    EXPECT_EQ(LanguageAdvisory::displayName("fr-CA"), "French");
    EXPECT_EQ(LanguageAdvisory::displayName("pt_BR"), "Portuguese");
    // A code without a known name comes back as it was given, and so does text that is no code at
    // all.
    EXPECT_EQ(LanguageAdvisory::displayName("qqq"), "qqq");
    EXPECT_EQ(LanguageAdvisory::displayName(""), "");
    EXPECT_EQ(LanguageAdvisory::displayName("not a code"), "not a code");
}

TEST(Cld2LanguageRecognizer, NamesEnglishGermanAndFrenchParagraphs) {
    const Cld2LanguageRecognizer recognizer;
    const std::pair<const char*, const char*> paragraphs[] = {
        {"en", "The committee met on Tuesday to discuss the new library building. Members agreed "
               "that the reading rooms should stay open later in the evening during the winter."},
        {"de", "Der Ausschuss traf sich am Dienstag, um über das neue Bibliotheksgebäude zu "
               "sprechen. Die Mitglieder waren sich einig, dass die Lesesäle im Winter abends "
               "länger geöffnet bleiben sollten."},
        {"fr", "Le comité s'est réuni mardi pour discuter du nouveau bâtiment de la bibliothèque. "
               "Les membres ont convenu que les salles de lecture devraient rester ouvertes plus "
               "tard le soir pendant l'hiver."},
    };
    for (const auto& [code, text] : paragraphs) {
        // The real recogniser is called through the same filters, so the paragraphs have to be
        // long enough to pass them.
        const auto guess = LanguageAdvisory::recognize(text, recognizer);
        ASSERT_TRUE(guess) << code;
        EXPECT_EQ(guess->code, code);
        EXPECT_GE(guess->confidence, LanguageAdvisory::minimumConfidence) << code;
    }
    // Ill-formed bytes are read, and a guess CLD2 does not call reliable stays at 0.5 or below.
    const auto unsure = recognizer.recognize("\xFF\xFE zzzz");
    EXPECT_TRUE(!unsure || unsure->confidence <= 0.5);
}

} // namespace
} // namespace pelorin
