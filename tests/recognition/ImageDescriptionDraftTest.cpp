/*
 * Checks the two steps by which a figure gets its description: composing a draft from what was
 * recognized, and storing a description in the plan. Drafts come from labels, text in the image
 * and nearby text, and are compared as whole sentences. Stored descriptions are checked by
 * comparing whole plans, or by the sentence of the refusal. The storing tests share one small
 * plan, built anew wherever it is needed.
 */
#include "core/recognition/ImageDescriptionDraft.h"

#include "tests/recognition/RepeatedText.h"
#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using namespace test;

// Answers an empty description as well as one that is too long.
constexpr const char* writeFirst = "Write a description of up to 10,000 characters first.";
constexpr const char* figureOnly =
    "Only a Figure or Formula element can take this description. Change its role first.";

// Tests reach these elements by position: 1 is the figure and 2 the formula, the only one with an
// earlier description. "low" has its role in small letters, to show that the role is compared
// exactly.
Plan described() {
    Plan plan{element("D", "Document"), element("fig", "Figure", "D"),
              element("eq", "Formula", "D"), element("p", "P", "D"), element("low", "figure", "D")};
    plan[2].alt = "old words";
    plan[2].language = "en";
    return plan;
}

TEST(ImageDescriptionDraft, ComposesLabelsTextAndNearbyTextInThatOrder) {
    // "text" at 0.3 falls below the cut of 0.4, so the other three are named, in the order given
    // and not by confidence.
    const std::vector<ImageLabel> labels{
        {"document", 0.9F}, {"text", 0.3F}, {"paper_product", 0.6F}, {"chart", 0.5F}};
    const std::vector<ImageTextLine> words{{"Sales 2024", 0.8F}, {"x", 0.2F}};
    // The first case has something in each source, but none of it is enough: a label at 0.399, a
    // single letter and blank nearby text. The draft is then absent, not empty.
    const struct {
        const char* name;
        ImageAnalysis analysis;
        std::string nearby;
        std::optional<std::string> draft;
    } cases[] = {
        {"no evidence at all", {"r", {{"tree", 0.399F}}, {{"a", 0.9F}}}, " \n ", std::nullopt},
        {"only nearby text", {}, "  Figure 3: sales  ", "Nearby text: Figure 3: sales"},
        {"labels in order, low ones skipped, underscores as spaces",
         {"r", labels, {}},
         "",
         "Image that may show: document, paper product, chart."},
        {"exactly 0.4 named, a fourth qualifying label not",
         {"r", {{"tree_trunk", 0.4F}, {"b", 0.5F}, {"c", 0.5F}, {"d", 0.9F}}, {}},
         "",
         "Image that may show: tree trunk, b, c."},
        {"all three sentences",
         {"r", {{"chart", 0.9F}}, words},
         "\nFigure 1\n",
         "Image that may show: chart. Text in the image: Sales 2024 Nearby text: Figure 1"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ImageDescriptionDraft::compose(row.analysis, row.nearby), row.draft) << row.name;
}

TEST(ImageDescriptionDraft, ComposedDraftIsCutToTwoThousandCharacters) {
    // "Nearby text: " is 13 characters; 2,487 combined letters make 2,500 characters in all.
    const std::string accented = "e\u0301";
    const auto draft = ImageDescriptionDraft::compose({}, repeated(accented, 2487));
    ASSERT_TRUE(draft.has_value());
    // 2,000 less the 13 of the opening words leaves 1,987 letters, each still with its accent; a
    // cut by bytes would keep far fewer.
    EXPECT_EQ(*draft, "Nearby text: " + repeated(accented, 1987));
}

TEST(ImageDescriptionDraft, StoresTheTrimmedDescriptionAndNothingElse) {
    const Plan plan = described();
    Plan expected = plan;
    expected[1].alt = "A bar chart of sales.";
    // Comparing the whole plan shows that no other element or field changed. The plan passed in is
    // left as it was, and the result is a new one.
    EXPECT_EQ(ImageDescriptionDraft::accepting(" \t A bar chart of sales.\n ", "fig", plan),
              expected);

    // A Formula's earlier description is replaced; its other fields and the order stay.
    expected = plan;
    expected[2].alt = "x squared";
    // The line separator at the end counts as white space and is trimmed like a line break.
    EXPECT_EQ(ImageDescriptionDraft::accepting("x squared\u2028", "eq", plan), expected);
}

TEST(ImageDescriptionDraft, LengthCountsUserPerceivedCharactersAfterTrimming) {
    // "é" written as e and a combining acute: two scalars, three bytes, one character.
    const std::string accented = "e\u0301";
    // The limit is applied after trimming, so 10,003 characters with padding pass. 10,000 accented
    // letters pass as well, though they take 30,000 bytes.
    const struct {
        const char* name;
        std::string description;
        bool accepted;
    } cases[] = {
        {"exactly the limit", repeated("a", 10'000), true},
        {"the limit padded with spaces", "  " + repeated("a", 10'000) + "\n", true},
        {"combined characters at the limit", repeated(accented, 10'000), true},
        {"one over", repeated("a", 10'001), false},
        {"combined characters one over", repeated(accented, 10'001), false},
        {"empty", "", false},
        {"only spaces and line breaks", " \n\r\t\u00a0\u3000 ", false},
    };
    for (const auto& row : cases) {
        // sentenceOf() gives "no failure" when the call succeeds, so one comparison covers both
        // outcomes.
        const std::string outcome = sentenceOf(
            [&] { ImageDescriptionDraft::accepting(row.description, "fig", described()); });
        EXPECT_EQ(outcome, row.accepted ? "no failure" : writeFirst) << row.name;
    }
}

TEST(ImageDescriptionDraft, OnlyAFigureOrFormulaTakesADescription) {
    // "p" has another role, "low" differs only in case, and the last two ids match no element; all
    // get the same sentence.
    for (const char* id : {"p", "low", "missing", ""})
        EXPECT_EQ(sentenceOf([&] { ImageDescriptionDraft::accepting("A chart", id, described()); }),
                  figureOnly)
            << id;
    // The text is checked first, so an empty one is refused for its length wherever it goes.
    EXPECT_EQ(sentenceOf([] { ImageDescriptionDraft::accepting(" ", "p", described()); }),
              writeFirst);
}

TEST(ImageDescriptionDraft, TheFirstElementWithTheIdTakesIt) {
    Plan plan = described();
    // A second figure with the same id, placed last. Its description staying unset shows that the
    // search ends at the first match.
    plan.push_back(element("fig", "Figure", "D"));
    const Plan accepted = ImageDescriptionDraft::accepting("Chart", "fig", plan);
    EXPECT_EQ(accepted[1].alt, "Chart");
    EXPECT_FALSE(accepted.back().alt.has_value());
}

} // namespace
} // namespace pelorin
