/*
 * Checks when a passage earns a plain language hint and what the advice says. Short or
 * number-heavy passages are left alone; the rest are measured by average sentence length, longest
 * sentence and, for English only, reading ease. The test texts are built from one repeated word,
 * so every count can be worked out by hand.
 */
#include "core/checks/PlainLanguage.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// `count` simple words ("Cat cat cat"), ending with a full stop.
std::string sentence(int count, const std::string& word = "cat") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The capital is made by ASCII arithmetic, so the word must not be empty and must start
        // with a letter from a to z.
        text += i == 0 ? std::string(1, static_cast<char>(word[0] - 'a' + 'A')) + word.substr(1)
                       : " " + word;
    }
    return text + ".";
}

std::string sentences(std::initializer_list<int> counts, const std::string& word = "cat") {
    std::string text;
    for (const int count : counts) {
        text += (text.empty() ? "" : " ") + sentence(count, word);
    }
    return text;
}

TEST(PlainLanguage, LengthThresholds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> advice; // empty: no hint
    };
    // A passage needs 30 words before it is judged. Two sentences of 15 reach that, but their
    // average is far below the limit of 25. 24 and 25 words average 24.5 and stay silent, while 26
    // and 27 average 26.5 and are shown as 27. In the last row the average is only 13.75, so the
    // longest sentence alone gives the advice.
    const Case cases[] = {
        {"29 words", sentence(29), {}},
        {"30 words in one sentence",
         sentence(30),
         {"Sentences average 30 words. Shorter sentences are easier to follow."}},
        {"two sentences of 15", sentences({15, 15}), {}},
        {"average exactly 25",
         sentences({25, 25}),
         {"Sentences average 25 words. Shorter sentences are easier to follow."}},
        {"average 24.5", sentences({24, 25}), {}},
        {"average 26.5 rounds away from zero",
         sentences({26, 27}),
         {"Sentences average 27 words. Shorter sentences are easier to follow."}},
        {"longest exactly 40",
         sentences({40, 5, 5, 5}),
         {"One sentence runs to 40 words. Consider splitting it."}},
    };
    for (const auto& c : cases) {
        const auto hint = PlainLanguage::analyze("e1", 2, c.text, false);
        ASSERT_EQ(hint.has_value(), !c.advice.empty()) << c.name;
        if (hint) {
            EXPECT_EQ(hint->advice, c.advice) << c.name;
            EXPECT_FALSE(hint->readingEase) << c.name;
        }
    }
    const auto hint = PlainLanguage::analyze("e1", 2, sentences({40, 5, 5, 5}), false);
    EXPECT_EQ(hint->element, "e1");
    EXPECT_EQ(hint->page, 2);
    EXPECT_EQ(hint->words, 55);
    EXPECT_EQ(hint->sentences, 4);
    EXPECT_EQ(hint->longestSentence, 40);
    EXPECT_DOUBLE_EQ(hint->averageSentence, 13.75);
    EXPECT_EQ(hint->excerpt, sentences({40, 5, 5, 5}));
    // A hundred three-letter words with their spaces and full stop make 400 characters, so the
    // excerpt is cut.
    EXPECT_EQ(PlainLanguage::analyze("e1", 2, sentence(100), false)->excerpt.size(), 240u);
}

TEST(PlainLanguage, NumericTextIsLeftAlone) {
    // 100 word tokens, all in one sentence: 12 or 11 of them numbers.
    const auto withNumbers = [](int numbers) {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            text += (i < numbers ? "2024 " : "cat ");
        }
        return text + ".";
    };
    EXPECT_FALSE(PlainLanguage::analyze("e", std::nullopt, withNumbers(12), false));
    EXPECT_TRUE(PlainLanguage::analyze("e", std::nullopt, withNumbers(11), false));
}

TEST(PlainLanguage, ReadingEaseForEnglishOnly) {
    // 30 words in two sentences pass the minimum without breaking a length rule, so the advice can
    // only come from reading ease.
    const std::string hard = sentences({15, 15}, "unquestionably");
    const auto english = PlainLanguage::analyze("e", 1, hard, true);
    ASSERT_TRUE(english);
    // 5 syllables a word at 15 words a sentence: 206.835 - 15.225 - 423 = -231.39.
    EXPECT_NEAR(*english->readingEase, -231.39, 0.001);
    EXPECT_EQ(english->advice, std::vector<std::string>{
                                   "Reading ease is about -231, which is hard for many readers."});
    // The same text gets no hint at all when it is not English, because its sentence lengths are
    // acceptable.
    EXPECT_FALSE(PlainLanguage::analyze("e", 1, hard, false));
}

TEST(PlainLanguage, Syllables) {
    // Neighbouring vowels count as one group, so "queue" has one syllable. The final e is silent
    // in "make" but counts in "table". Any word with letters has at least one syllable, even
    // "bcd", while a number has none. The accented letter in "café" adds nothing.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"table", 2},     {"make", 1}, {"rhythm", 1}, {"bcd", 1},  {"café", 1},
        {"Beautiful", 3}, {"the", 1},  {"1234", 0},   {"queue", 1}};
    for (const auto& [word, count] : cases) {
        EXPECT_EQ(PlainLanguage::syllables(word), count) << word;
    }
}

} // namespace
} // namespace pelorin
