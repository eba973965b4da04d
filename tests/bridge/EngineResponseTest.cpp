/*
 * Pins how the engine's reply envelope becomes a typed result or an error. The tests send text
 * through take(), which decodes it for the small Count type and then takes the result out. Two
 * failures are kept apart: a well-formed envelope without a usable result ends in a LocalError
 * carrying a sentence, a malformed one in a JsonError.
 */
#include "core/bridge/EngineResponse.h"

#include "core/json/JsonError.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

struct Count {
    std::int64_t count = 0;

    static Count fromJson(const json::ObjectReader& reader) {
        return {reader.required<std::int64_t>("count")};
    }
    json::OrderedValue toJson() const { return json::ObjectWriter().add("count", count).take(); }
};

Count take(std::string_view reply) {
    return EngineResponse<Count>::decode(byteView(reply)).take();
}

TEST(EngineResponseTest, ASuccessfulReplyGivesItsResult) {
    // The unknown member "extra" is ignored rather than refused.
    EXPECT_EQ(take(R"({"ok":true,"result":{"count":3},"extra":[1]})").count, 3);
    // An error text beside a result does not matter when the reply is successful.
    EXPECT_EQ(take(R"({"ok":true,"result":{"count":4},"error":"ignored"})").count, 4);
}

struct FailedReply {
    const char* name;
    const char* reply;
    const char* sentence;
};

TEST(EngineResponseTest, AnUnsuccessfulReplyIsTheEnginesSentenceOrTheStandardOne) {
    // The reply's own sentence wins whenever it has one, even with "ok" true: a null result beside
    // "Half done." gives "Half done.". A missing and a null error both fall back to the standard
    // sentence.
    const FailedReply cases[] = {
        {"sentence", R"({"ok":false,"error":"The PDF is encrypted."})", "The PDF is encrypted."},
        {"no sentence", R"({"ok":false})", "The local PDF operation could not finish."},
        {"null sentence", R"({"ok":false,"error":null})",
         "The local PDF operation could not finish."},
        {"ok without result", R"({"ok":true})", "The local PDF operation could not finish."},
        {"ok with null result", R"({"ok":true,"result":null,"error":"Half done."})", "Half done."},
        {"not ok with a result", R"({"ok":false,"result":{"count":1},"error":"No."})", "No."},
    };
    for (const FailedReply& c : cases) {
        try {
            take(c.reply);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const LocalError& error) {
            EXPECT_STREQ(error.what(), c.sentence) << c.name;
        }
    }
}

struct BrokenReply {
    const char* name;
    const char* reply;
};

TEST(EngineResponseTest, ABrokenEnvelopeIsADecodingErrorNotALocalError) {
    // "ok" must be a JSON boolean, so 1 and "true" are not converted. The result is decoded even
    // when "ok" is false, which is why an array there hides the sentence "x" behind a decoding
    // error.
    const BrokenReply cases[] = {
        {"no ok", R"({"result":{"count":1}})"},
        {"ok as text", R"({"ok":"true","result":{"count":1}})"},
        {"ok as number", R"({"ok":1,"result":{"count":1}})"},
        {"result of the wrong shape", R"({"ok":true,"result":{"count":"one"}})"},
        {"result of the wrong shape in a failure", R"({"ok":false,"result":[],"error":"x"})"},
        {"error not text", R"({"ok":false,"error":7})"},
        {"not an object", R"([true])"},
        {"not JSON", R"({"ok":true)"},
        {"empty", ""},
    };
    for (const BrokenReply& c : cases) {
        EXPECT_THROW(take(c.reply), json::JsonError) << c.name;
    }
}

TEST(EngineResponseTest, DeepNestingIsRefused) {
    // The brackets balance, so this is well-formed JSON, 1001 levels deep with the outer object.
    const std::string deep =
        R"({"ok":false,"result":)" + std::string(1000, '[') + std::string(1000, ']') + "}";
    EXPECT_THROW(take(deep), json::JsonError);
}

} // namespace
} // namespace pelorin
