#include "core/recognition/LocalSuggestions.h"

#include "core/json/JsonText.h"
#include "tests/recognition/RepeatedText.h"
#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using namespace test;
using LocalSuggestions::Input;

constexpr const char* tooMany = "Review up to 500 distinct text elements at a time.";
constexpr const char* outside = "A text element is outside the local suggestion limits.";
constexpr const char* duplicate =
    "The model returned duplicate or too many suggestions. Nothing was changed.";
constexpr const char* unsupported =
    "The model returned an unsupported suggestion. Nothing was changed.";

// A paragraph with a two-byte id; its object encodes to 39 bytes plus the text's encoding.
Input paragraph(int number, const std::string& text) {
    return Input("p" + std::to_string(number), "P", text);
}

// A text of `bytes` UTF-8 bytes within the 240-character cut: three-byte euro signs, then letters.
std::string textOfBytes(std::size_t bytes) {
    return repeated("\u20ac", bytes / 3) + repeated("x", bytes % 3);
}

std::vector<Input> numbered(std::size_t count) {
    std::vector<Input> inputs;
    for (std::size_t index = 0; index < count; ++index)
        inputs.emplace_back("e" + std::to_string(index), "P", "Text");
    return inputs;
}

std::vector<std::size_t> sizesOf(const std::vector<std::vector<Input>>& batches) {
    std::vector<std::size_t> sizes;
    for (const auto& batch : batches)
        sizes.push_back(batch.size());
    return sizes;
}

TEST(LocalSuggestions, AnInputKeepsWholeCharactersWithinTheCharacterAndByteLimits) {
    const std::string accented = "e\u0301"; // one character in three bytes
    const struct {
        const char* name;
        std::string text;
        std::string kept;
    } cases[] = {
        {"240 characters kept, the rest cut", repeated("a", 300), repeated("a", 240)},
        {"240 four-byte characters cut to 600 bytes", repeated("\U0001F600", 240),
         repeated("\U0001F600", 150)},
        {"combined characters never split", repeated(accented, 240), repeated(accented, 200)},
        {"spaces are not trimmed", "  Title \n", "  Title \n"},
    };
    for (const auto& row : cases) {
        const Input input("id", "H1", row.text);
        EXPECT_EQ(input.text(), row.kept) << row.name;
        EXPECT_EQ(input.elementID(), "id");
        EXPECT_EQ(input.role(), "H1");
    }
}

TEST(LocalSuggestions, TheBatchEncodingHasSortedKeysNoSpacesAndEscapedSlashes) {
    EXPECT_EQ(
        LocalSuggestions::encoded({Input("1 0/R", "P", "a/b \"c\"\n"), Input("2", "H2", "x")}),
        R"([{"elementID":"1 0\/R","role":"P","text":"a\/b \"c\"\n"},)"
        R"({"elementID":"2","role":"H2","text":"x"}])");
    EXPECT_EQ(LocalSuggestions::encoded({}), "[]");
}

TEST(LocalSuggestions, BatchesCloseAtEightInputsOrAtTheByteBudget) {
    // Three 560-byte paragraphs and one of 559 make exactly 2,400 bytes: 2 + 3 commas + 3 x 599
    // + 598. One byte more and the fourth input opens the next batch.
    const auto fourthOf = [](const std::string& text) {
        return std::vector<Input>{paragraph(1, textOfBytes(560)), paragraph(2, textOfBytes(560)),
                                  paragraph(3, textOfBytes(560)), paragraph(4, text)};
    };
    auto closedThenSmall = fourthOf(textOfBytes(561));
    closedThenSmall.push_back(paragraph(5, "small"));
    const struct {
        const char* name;
        std::vector<Input> inputs;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {"no inputs", {}, {}},
        {"eight small inputs in one batch", numbered(8), {8}},
        {"the ninth opens the next batch", numbered(9), {8, 1}},
        {"500 inputs", numbered(500),
         [] {
             std::vector<std::size_t> sizes(62, 8);
             sizes.push_back(4);
             return sizes;
         }()},
        {"exactly 2,400 bytes", fourthOf(textOfBytes(559)), {4}},
        {"2,401 bytes", fourthOf(textOfBytes(560)), {3, 1}},
        {"a slash counts two bytes", fourthOf(textOfBytes(555) + "//"), {4}},
        {"one slash more, one byte less unencoded", fourthOf(textOfBytes(555) + "///"), {3, 1}},
        {"a closed batch is never reopened", closedThenSmall, {3, 2}},
    };
    for (const auto& row : cases) {
        const auto batches = LocalSuggestions::batches(row.inputs);
        EXPECT_EQ(sizesOf(batches), row.sizes) << row.name;
        std::vector<Input> flattened;
        for (const auto& batch : batches) {
            EXPECT_LE(LocalSuggestions::encoded(batch).size(), LocalSuggestions::batchBytes)
                << row.name;
            flattened.insert(flattened.end(), batch.begin(), batch.end());
        }
        EXPECT_EQ(flattened, row.inputs) << row.name << ": order kept";
    }
    EXPECT_EQ(
        LocalSuggestions::encoded(LocalSuggestions::batches(fourthOf(textOfBytes(559)))[0]).size(),
        2400u);
}

TEST(LocalSuggestions, AnInputOutsideTheLimitsRefusesTheWholeList) {
    auto repeatedID = numbered(3);
    repeatedID.push_back(Input("e1", "H1", "Again"));
    const struct {
        const char* name;
        std::vector<Input> inputs;
        std::string sentence;
    } cases[] = {
        {"501 inputs", numbered(501), tooMany},
        {"a repeated id", repeatedID, tooMany},
        {"an id of 200 bytes", {Input(repeated("i", 200), "P", "Text")}, "no failure"},
        {"an id of 201 bytes", {Input(repeated("i", 201), "P", "Text")}, outside},
        {"an empty id", {Input("", "P", "Text")}, outside},
        {"an empty text", {Input("a", "H2", "")}, outside},
        {"a Figure", {Input("a", "Figure", "Chart")}, outside},
        {"a lower-case role", {Input("a", "h1", "Title")}, outside},
        // 200 bytes each, but a control character takes six bytes once encoded.
        {"control characters over the budget once encoded",
         {Input(repeated("\x01", 200), "P", repeated("\x01", 200))},
         outside},
        {"text that is not UTF-8", {Input("a", "P", "\xff")}, outside},
        {"a bad input after good ones", {paragraph(1, "fine"), Input("b", "Table", "T")}, outside},
    };
    for (const auto& row : cases)
        EXPECT_EQ(sentenceOf([&] { LocalSuggestions::batches(row.inputs); }), row.sentence)
            << row.name;
}

Plan rolePlan() {
    return {element("D", "Document"), element("h", "H1", "D"), element("p", "P", "D"),
            element("q", "P", "D"), element("t", "Table", "D")};
}

const std::set<std::string, std::less<>> allowed{"h", "p", "q", "t", "gone"};

TEST(LocalSuggestions, ApplyingChangesOnlyTheRolesOfSuggestedElements) {
    Plan plan = rolePlan();
    plan[2].alt = "kept";
    Plan expected = plan;
    expected[1].role = "H2";
    expected[2].role = "H3";
    const std::vector<LocalRoleSuggestion> suggestions{
        {"h", "H2", "Numbered section."}, {"p", "H3", ""}, {"q", "P", "Already a paragraph."}};
    EXPECT_EQ(LocalSuggestions::applying(suggestions, plan, allowed), expected);
    EXPECT_EQ(LocalSuggestions::applying({}, plan, allowed), plan);

    // The first of two elements with one id takes the role.
    plan.push_back(element("p", "P", "D"));
    const Plan changed = LocalSuggestions::applying({{"p", "H1", ""}}, plan, allowed);
    EXPECT_EQ(changed[2].role, "H1");
    EXPECT_EQ(changed.back().role, "P");
}

TEST(LocalSuggestions, ApplyingIsAllOrNothing) {
    const std::string accented = "e\u0301";
    const auto many = [] {
        std::vector<LocalRoleSuggestion> list;
        for (int index = 0; index < 501; ++index)
            list.push_back({"e" + std::to_string(index), "P", ""});
        return list;
    }();
    const struct {
        const char* name;
        std::vector<LocalRoleSuggestion> suggestions;
        std::string sentence;
    } cases[] = {
        {"501 suggestions", many, duplicate},
        {"a repeated id", {{"p", "H1", ""}, {"p", "H2", ""}}, duplicate},
        {"an id the run did not send", {{"p", "H1", ""}, {"D", "H1", ""}}, unsupported},
        {"an allowed id missing from the plan", {{"p", "H1", ""}, {"gone", "H1", ""}}, unsupported},
        {"an element whose role is Table", {{"p", "H1", ""}, {"t", "H1", ""}}, unsupported},
        {"a proposed H7", {{"p", "H1", ""}, {"q", "H7", ""}}, unsupported},
        {"a reason of 601 characters",
         {{"p", "H1", ""}, {"q", "H1", repeated("a", 601)}},
         unsupported},
        {"a reason of 600 combined characters",
         {{"q", "H1", repeated(accented, 600)}},
         "no failure"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(
            sentenceOf([&] { LocalSuggestions::applying(row.suggestions, rolePlan(), allowed); }),
            row.sentence)
            << row.name;
}

TEST(LocalSuggestions, ASuggestionReadsItsThreeKeysStrictly) {
    const LocalRoleSuggestion suggestion{"1 0 R", "H2", "Short title."};
    EXPECT_EQ(json::encodeSorted(suggestion.toJson()),
              R"({"elementID":"1 0 R","reason":"Short title.","role":"H2"})");
    EXPECT_EQ(json::decode<LocalRoleSuggestion>(json::parse(json::encode(suggestion.toJson()))),
              suggestion);
    EXPECT_THROW(json::decode<LocalRoleSuggestion>(json::parse(R"({"elementID":"a","role":"P"})")),
                 json::JsonError);
    EXPECT_THROW(json::decode<LocalRoleSuggestion>(
                     json::parse(R"({"element_id":"a","role":"P","reason":""})")),
                 json::JsonError);
}

} // namespace
} // namespace pelorin
