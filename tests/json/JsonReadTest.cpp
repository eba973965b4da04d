/*
 * Checks how JSON text becomes typed values: parse turns text into a generic value and decode
 * turns that into records, maps and scalars. Two small records with nested and optional fields
 * serve as targets. Most tests look at refusals, since a failed read must name the exact place of
 * the bad value, while the parser tests cover malformed text and nesting depth.
 */
#include "core/json/Json.h"
#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace pelorin::json {
namespace {

// A small record with a nested list, as every record of the system is written.
struct Mark {
    std::string id;
    std::int64_t page = 0;
    // Optional in the JSON too: the key may be missing, but a value of the wrong type is still an
    // error.
    std::optional<std::string> text;

    // Braced initialisation runs left to right, so id is read before page and the first bad field
    // is the one reported.
    static Mark fromJson(const ObjectReader& reader) {
        return {reader.required<std::string>("id"), reader.required<std::int64_t>("page"),
                reader.optional<std::string>("text")};
    }
    OrderedValue toJson() const {
        return ObjectWriter().add("id", id).add("page", page).add("text", text).take();
    }
    // Lets a test compare a whole decoded record at once.
    bool operator==(const Mark&) const = default;
};

struct Document {
    std::vector<Mark> marks;
    // Tells "not stated" from "stated as none": an unset value leaves the key out when written, an
    // empty list writes [].
    std::optional<std::vector<std::string>> unmarked;

    static Document fromJson(const ObjectReader& reader) {
        return {reader.required<std::vector<Mark>>("marks"),
                reader.optional<std::vector<std::string>>("unmarked")};
    }
    OrderedValue toJson() const {
        return ObjectWriter().add("marks", marks).add("unmarked", unmarked).take();
    }
};

// Wraps the scalar in a map under "v", so that a failure has a path to report.
template <class T> T readScalar(const std::string& text) {
    return decode<std::map<std::string, T>>(parse(text)).at("v");
}

TEST(JsonRead, ScalarsFollowTheStrictRules) {
    struct Case {
        const char* name;
        std::string document;
        std::function<void(const std::string&)> read;
        bool accepted;
    };
    const auto asInt = [](const std::string& d) { readScalar<std::int64_t>(d); };
    const auto asU64 = [](const std::string& d) { readScalar<std::uint64_t>(d); };
    const auto asBool = [](const std::string& d) { readScalar<bool>(d); };
    const auto asText = [](const std::string& d) { readScalar<std::string>(d); };
    const auto asDouble = [](const std::string& d) { readScalar<double>(d); };
    // A number counts as an integer by its value, not its spelling: 3.0 and 3e2 are accepted, 3.5
    // is not. The limits are exact: -2^63 is the smallest signed value and fits, while 2^63 is one
    // too many. Nothing is converted between text, booleans and numbers, and -1e300 is far outside
    // the range of float.
    const Case cases[] = {
        {"integer", R"({"v":3})", asInt, true},
        {"integral float", R"({"v":3.0})", asInt, true},
        {"exponent integral", R"({"v":3e2})", asInt, true},
        {"fraction", R"({"v":3.5})", asInt, false},
        {"text digits", R"({"v":"3"})", asInt, false},
        {"true as integer", R"({"v":true})", asInt, false},
        {"2^63", R"({"v":9223372036854775808})", asInt, false},
        {"2^63 as float", R"({"v":9.223372036854775808e18})", asInt, false},
        {"-2^63", R"({"v":-9223372036854775808})", asInt, true},
        {"u64 max", R"({"v":18446744073709551615})", asU64, true},
        {"u64 negative", R"({"v":-1})", asU64, false},
        {"u64 2^64", R"({"v":18446744073709551616})", asU64, false},
        {"bool true", R"({"v":true})", asBool, true},
        {"bool as 1", R"({"v":1})", asBool, false},
        {"bool as text", R"({"v":"true"})", asBool, false},
        {"text", R"({"v":"x"})", asText, true},
        {"number as text", R"({"v":1})", asText, false},
        {"double from integer", R"({"v":2})", asDouble, true},
        {"double from text", R"({"v":"2.5"})", asDouble, false},
        {"float beyond range", R"({"v":-1e300})",
         [](const std::string& d) { readScalar<float>(d); }, false},
    };
    for (const auto& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(c.read(c.document)) << c.name;
        } else {
            // The path is checked as well, so a refusal that lost its place would fail here.
            try {
                c.read(c.document);
                ADD_FAILURE() << c.name << " was accepted";
            } catch (const JsonError& error) {
                EXPECT_EQ(error.path(), "v") << c.name;
            }
        }
    }
}

TEST(JsonRead, NonFiniteNumbersAreRefusedWithTheirPath) {
    for (double number : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Built in code because JSON text has no way to write NaN or infinity.
        Value document = Value::object();
        document["box"] = Value::array({1.0, number});
        try {
            decode<std::map<std::string, std::vector<double>>>(document);
            ADD_FAILURE() << number << " was accepted";
        } catch (const JsonError& error) {
            // List positions count from zero, so the second number is box[1].
            EXPECT_EQ(error.path(), "box[1]");
        }
    }
}

TEST(JsonRead, FailuresCarryThePathOfTheValue) {
    // A missing key is reported at the place where it should have been, as in marks[1].id. Null
    // does not satisfy a required field, and an element or list of the wrong type is named itself,
    // not its parent.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"marks":[{"id":"a","page":1},{"page":2}]})", "marks[1].id"},
        {R"({"marks":[{"id":"a","page":null}]})", "marks[0].page"},
        {R"({"marks":[{"id":"a","page":"1"}]})", "marks[0].page"},
        {R"({"marks":[{"id":"a","page":1,"text":5}]})", "marks[0].text"},
        {R"({"marks":[7]})", "marks[0]"},
        {R"({"marks":{}})", "marks"},
        {R"({})", "marks"},
    };
    for (const auto& [document, path] : cases) {
        try {
            decode<Document>(parse(document));
            ADD_FAILURE() << document << " was accepted";
        } catch (const JsonError& error) {
            EXPECT_EQ(error.path(), path) << document;
            // rfind with start 0 matches only at the beginning, so the message must open with the
            // path and a colon.
            EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
        }
    }
}

TEST(JsonRead, AbsentNullAndEmptyStayDistinct) {
    // Missing and null both read as unset. Only the empty list survives as a value, and writing it
    // back keeps that difference.
    const auto absent = decode<Document>(parse(R"({"marks":[]})"));
    const auto null = decode<Document>(parse(R"({"marks":[],"unmarked":null})"));
    const auto empty = decode<Document>(parse(R"({"marks":[],"unmarked":[]})"));
    EXPECT_FALSE(absent.unmarked);
    EXPECT_FALSE(null.unmarked);
    ASSERT_TRUE(empty.unmarked);
    EXPECT_TRUE(empty.unmarked->empty());
    EXPECT_EQ(encode(absent.toJson()), R"({"marks":[]})");
    EXPECT_EQ(encode(empty.toJson()), R"({"marks":[],"unmarked":[]})");
}

TEST(JsonRead, UnknownKeysAreIgnored) {
    // The unknown keys sit both at the top level and inside a mark, and neither disturbs the known
    // fields.
    const auto document =
        decode<Document>(parse(R"({"future":{"x":[1,2]},"marks":[{"id":"a","page":1,"z":0}]})"));
    ASSERT_EQ(document.marks.size(), 1u);
    EXPECT_EQ(document.marks[0], (Mark{"a", 1, std::nullopt}));
}

TEST(JsonParse, RefusesMalformedTextWithoutCrashing) {
    using namespace std::string_view_literals;
    // A NUL byte ends the input for the lexer underneath: what follows one must still count.
    const std::string_view refused[] = {
        "",    "{",         "{\"a\":1}x",           "[1,]",          "\"\xff\"",
        "nul", "{\"a\" 1}", "{\"a\":1}\0garbage"sv, "{\"a\":1}\0"sv, "\"a\0b\""sv,
        "\0"sv};
    // The sv suffix keeps the length of literals with a NUL inside; without it they would be cut
    // at that byte and the valid object before it would be tested instead. The byte 0xFF is never
    // valid UTF-8.
    for (const std::string_view text : refused)
        EXPECT_THROW(parse(text), JsonError) << text;
}

TEST(JsonParse, DepthLimitRefusesDeepNesting) {
    // The brackets balance, so depth is the only reason to refuse. Without a limit, nesting this
    // deep can exhaust the stack of recursive code.
    const std::size_t deep = 1'000'000;
    const std::string arrays = std::string(deep, '[') + std::string(deep, ']');
    EXPECT_THROW(parse(arrays), JsonError);
    // Objects count towards the depth as arrays do.
    const std::string objects = [] {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "{\"a\":";
        text += "1";
        text += std::string(300, '}');
        return text;
    }();
    EXPECT_THROW(parse(objects), JsonError);
    // The default limit is inclusive: 256 levels pass and 257 fail.
    EXPECT_NO_THROW(parse(std::string(256, '[') + std::string(256, ']')));
    EXPECT_THROW(parse(std::string(257, '[') + std::string(257, ']')), JsonError);
    // The second argument sets the limit. Three arrays reach it exactly, and the number inside
    // does not count as a level.
    EXPECT_NO_THROW(parse("[[[1]]]", 3));
}

} // namespace
} // namespace pelorin::json
