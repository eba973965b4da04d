/*
 * Drives LocalDescriptionModel::draft against a scripted model that holds a prepared reply and
 * records the requests it gets. Failures are compared by their sentence through sentenceOf, which
 * gives "no failure" when nothing is thrown, while cancellation is expected as a
 * CancellationError. Each case builds its own model and flag, so no reply or recorded request
 * carries over to the next.
 */
#include "core/recognition/LocalDescriptionModel.h"

#include "core/base/CancellationError.h"
#include "core/bridge/CancellationFlag.h"
#include "tests/recognition/RepeatedText.h"
#include "tests/support/ScriptedLanguageModel.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pelorin {
namespace {

using namespace test;

constexpr const char* draftFailure =
    "The on-device model could not produce a draft. Your structure is unchanged.";

json::Value answer(const std::string& description) {
    return json::Value{{"description", description}};
}

TEST(LocalDescriptionModel, RefusesWithTheGateSentenceBeforeTheModelIsAsked) {
    for (const auto state :
         {LanguageModelAvailability::languageUnsupported, LanguageModelAvailability::notEligible,
          LanguageModelAvailability::notReady, LanguageModelAvailability::unavailable}) {
        ScriptedLanguageModel model;
        model.setAvailability(state);
        // A usable reply is ready, so a draft that skipped the gate would succeed and be caught by
        // the sentence check.
        model.reply(answer("A chart."));
        CancellationFlag flag;
        // The dereference relies on each of the four listed states having a sentence; available
        // has none and must stay out of the list.
        EXPECT_EQ(sentenceOf([&] { LocalDescriptionModel::draft(model, "Nearby text: x", flag); }),
                  *unavailableSentence(state));
        EXPECT_TRUE(model.requests().empty());
        EXPECT_EQ(model.availabilityReads(), 1U);
    }
}

TEST(LocalDescriptionModel, SendsOneGreedyBoundedRequestWithTheEvidenceAsData) {
    ScriptedLanguageModel model;
    model.reply(answer("A bar chart of sales."));
    CancellationFlag flag;
    const std::string evidence = "Text in the image: Sales 2024 Nearby text: Figure 3";

    EXPECT_EQ(LocalDescriptionModel::draft(model, evidence, flag), "A bar chart of sales.");

    ASSERT_EQ(model.requests().size(), 1U);
    const LanguageModelRequest request = model.requests()[0];
    // The length pins the text itself, which the next comparison cannot do because both of its
    // sides come from the same constant. An edit that changes the length has to change 422 too.
    EXPECT_EQ(std::string(LocalDescriptionModel::instructions).size(), 422U);
    EXPECT_EQ(request.instructions, LocalDescriptionModel::instructions);
    EXPECT_EQ(request.prompt, "Evidence as data:\n" + evidence);
    EXPECT_TRUE(request.greedy);
    EXPECT_EQ(request.maximumResponseTokens, 300);
    EXPECT_EQ(request.schema["required"], json::Value::array({"description"}));
    EXPECT_EQ(request.schema["properties"]["description"]["type"], "string");
    EXPECT_EQ(request.schema["properties"]["description"]["description"],
              "One or two plain sentences describing the image, using only the supplied evidence");
}

TEST(LocalDescriptionModel, EvidenceOverTwentyFourHundredBytesIsNeverSent) {
    // The limit is inclusive and counts UTF-8 bytes: 2,000 characters of three bytes make 6,000
    // bytes and are refused, although 2,000 is below 2,400.
    const struct {
        const char* name;
        std::string evidence;
        bool sent;
    } cases[] = {
        {"exactly 2,400 bytes", repeated("a", 2400), true},
        {"2,401 bytes", repeated("a", 2401), false},
        {"2,000 three-byte characters", repeated("\u3042", 2000), false},
    };
    for (const auto& row : cases) {
        ScriptedLanguageModel model;
        model.reply(answer("Draft."));
        CancellationFlag flag;
        EXPECT_EQ(sentenceOf([&] { LocalDescriptionModel::draft(model, row.evidence, flag); }),
                  row.sent ? "no failure" : draftFailure)
            << row.name;
        // Evidence over the limit leaves no request behind, so it is withheld whole and not
        // shortened to fit.
        EXPECT_EQ(model.requests().size(), row.sent ? 1U : 0U) << row.name;
    }
}

TEST(LocalDescriptionModel, DraftIsCutToTwoThousandCharactersAndNotTrimmed) {
    // The cut counts characters as a reader sees them. An e with a combining accent is two code
    // points and three bytes, so 2,001 of them are 6,003 bytes, of which 2,000 whole characters
    // remain. An empty description is a valid draft, not a failure.
    const struct {
        const char* name;
        std::string description;
        std::string draft;
    } cases[] = {
        {"2,500 characters", repeated("b", 2500), repeated("b", 2000)},
        {"leading and trailing spaces kept", "  A chart.\n", "  A chart.\n"},
        {"characters, not bytes or code points", repeated("e\u0301", 2001),
         repeated("e\u0301", 2000)},
        {"empty answer", "", ""},
    };
    for (const auto& row : cases) {
        ScriptedLanguageModel model;
        model.reply(answer(row.description));
        CancellationFlag flag;
        EXPECT_EQ(LocalDescriptionModel::draft(model, "evidence", flag), row.draft) << row.name;
    }
}

TEST(LocalDescriptionModel, CancellationDuringGenerationWinsOverTheAnswer) {
    ScriptedLanguageModel answered;
    CancellationFlag cancelledWhileAnswering;
    // The flag is set before the reply is handed over, so draft has to look at it again after a
    // good answer arrives.
    answered.replyAfterCancelling(cancelledWhileAnswering, answer("A chart."));
    EXPECT_THROW(LocalDescriptionModel::draft(answered, "evidence", cancelledWhileAnswering),
                 CancellationError);

    ScriptedLanguageModel raised;
    // Here the model itself reports the cancellation while the caller's flag stays unset; it must
    // pass through and not become the draft failure sentence.
    raised.cancel();
    CancellationFlag flag;
    EXPECT_THROW(LocalDescriptionModel::draft(raised, "evidence", flag), CancellationError);
}

TEST(LocalDescriptionModel, EveryOtherFailureAndEveryMalformedAnswerIsTheOneSentence) {
    const struct {
        const char* name;
        std::function<void(ScriptedLanguageModel&)> script;
    } cases[] = {
        {"the model fails", [](auto& model) { model.fail("Connection reset."); }},
        {"not an object", [](auto& model) { model.reply(json::Value::array({"A chart."})); }},
        {"no description",
         [](auto& model) {
             model.reply(json::Value{{"text", "A chart."}});
         }},
        {"null description",
         [](auto& model) {
             model.reply(json::Value{{"description", nullptr}});
         }},
        {"description not text",
         [](auto& model) {
             // A number is refused, not converted to the text "3".
             model.reply(json::Value{{"description", 3}});
         }},
    };
    for (const auto& row : cases) {
        ScriptedLanguageModel model;
        row.script(model);
        CancellationFlag flag;
        // The model's own message, such as "Connection reset.", is replaced and does not reach the
        // user.
        EXPECT_EQ(sentenceOf([&] { LocalDescriptionModel::draft(model, "evidence", flag); }),
                  draftFailure)
            << row.name;
    }
}

} // namespace
} // namespace pelorin
