/*
 * Checks the schema builders and the validator that holds tool arguments against the schemas they
 * build. outcome() runs the validator and returns the failure's message or "passes", which the
 * tables compare. All the failures tested share one code and only two messages, one for nesting
 * and one for everything else. The order of the checks is therefore tested by pairing a fault with
 * a value nested too deeply and seeing which message comes out.
 */
#include "core/agent/AgentSchema.h"

#include "tests/agent/FailureCode.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

namespace S = AgentSchema;
using json::Value;

// The full sentences are compared, so a change of wording in the validator has to be repeated
// here.
const std::string nesting = "Arguments are nested too deeply.";
const std::string mismatch = "Arguments do not match this tool's schema. Unknown fields, wrong "
                             "types and out-of-range values are rejected.";

std::string repeatedPiece(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The message of the failure, or "passes".
std::string outcome(const Value& value, const Value& schema, int depth = 0) {
    // The depth is where the value is taken to lie; 0 is the top, and a higher number stands for
    // levels already passed.
    const auto failure = test::failureOf([&] { S::validate(value, schema, depth); });
    if (!failure)
        return "passes";
    // Checked here once for all tables, which then need to compare only messages. ASSERT_EQ cannot
    // be used, as it works only in functions that return nothing.
    EXPECT_EQ(failure->code, "invalid_arguments");
    return failure->message;
}

// The number 0 inside `levels` + 1 lists (so `levels` + 1 levels below the top), and the schema
// that allows it.
std::pair<Value, Value> nestedLists(int levels) {
    Value value = Value::array({0});
    Value schema = S::array(S::integer(0, 1), 1);
    // Value and schema are wrapped together, so they match at every level and only the depth can
    // cause a refusal. With levels = 2 the value is [[[0]]].
    for (int i = 0; i < levels; ++i) {
        value = Value::array({value});
        schema = S::array(schema, 1);
    }
    return {value, schema};
}

TEST(AgentSchema, Builders) {
    // A null in place of the properties still gives an empty object, and undeclared keys are
    // forbidden without being asked for.
    EXPECT_EQ(S::object(Value(), {}).dump(),
              R"({"additionalProperties":false,"properties":{},"required":[],"type":"object"})");
    EXPECT_EQ(S::array(S::boolean(), 4).dump(),
              R"({"items":{"type":"boolean"},"maxItems":4,"type":"array"})");
    EXPECT_EQ(S::choice({"Row", ""}).dump(), R"({"enum":["Row",""],"type":"string"})");
    // These are bare properties, not a whole object schema; a tool's schema has to place them
    // among its own. The required keys come separately, in the order of the list below.
    EXPECT_EQ(S::revision().dump(),
              R"({"expected_revision":{"maximum":9007199254740991,"minimum":0,"type":"integer"},)"
              R"("project_id":{"maxLength":40,"type":"string"}})");
    EXPECT_EQ(S::revisionKeys(), (std::vector<std::string>{"project_id", "expected_revision"}));
}

TEST(AgentSchema, Cases) {
    // Each family is 5 code points and 18 bytes, so 80 of them are 1440 bytes and still fit a
    // limit of 80 characters.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // one character
    const Value pageRequired = S::object({{"page", S::integer(1, 100)}}, {"page"});
    const Value optional = S::object({{"page", S::integer(1, 100)}, {"note", S::string(80)}}, {});
    // Without bounds of its own an integer gets default ones: -1 is refused and 1,000,000 still
    // passes.
    const Value untyped = {{"type", "integer"}};
    // The bounds given here have no effect on a number: -20000 and 20000 both pass although they
    // lie outside 0 to 10. The limits that do apply are those two values, inclusive, as -20000.5
    // and 20001 are refused.
    const Value number = {{"type", "number"}, {"minimum", 0}, {"maximum", 10}};
    // Has no maxItems, so the default of 100 elements applies; an explicit limit can raise it, as
    // the case with 1000 shows.
    const Value unbounded = {{"type", "array"}, {"items", S::boolean()}};
    const struct {
        const char* name;
        Value value;
        Value schema;
        // For "passes" this refers to a temporary string, which lives as long as the array because
        // the array is initialised directly with braces. Moving the cases into a vector would
        // leave the reference dangling.
        const std::string& expected;
    } cases[] = {
        {"empty object, nothing required", Value::object(), optional, "passes"},
        {"empty object, page required", Value::object(), pageRequired, mismatch},
        {"extra key beside valid ones", {{"page", 3}, {"extra", 1}}, optional, mismatch},
        {"80 emoji sequences", Value(repeatedPiece(family, 80)), S::string(80), "passes"},
        {"81 emoji sequences", Value(repeatedPiece(family, 81)), S::string(80), mismatch},
        {"string default limit 8000", Value(std::string(8000, 'a')), Value{{"type", "string"}},
         "passes"},
        {"string over the default", Value(std::string(8001, 'a')), Value{{"type", "string"}},
         mismatch},
        {"number for a string", Value(1), S::string(10), mismatch},
        {"choice", Value("Row"), S::choice({"Row", "Column"}), "passes"},
        {"choice in another case", Value("row"), S::choice({"Row", "Column"}), mismatch},
        {"integer 7.0", Value(7.0), untyped, "passes"},
        {"integer 7.5", Value(7.5), untyped, mismatch},
        {"integer true", Value(true), untyped, mismatch},
        {"integer 1e300", Value(1e300), untyped, mismatch},
        {"integer -1", Value(-1), untyped, mismatch},
        {"integer at the default maximum", Value(1'000'000), untyped, "passes"},
        {"integer at an explicit bound", Value(100), S::integer(1, 100), "passes"},
        {"integer below an explicit bound", Value(0), S::integer(1, 100), mismatch},
        {"revision 2^53 - 1", Value(9'007'199'254'740'991), S::revision()["expected_revision"],
         "passes"},
        {"revision 2^64 - 1", Value(UINT64_MAX), S::revision()["expected_revision"], mismatch},
        {"number -20000", Value(-20000), number, "passes"},
        {"number 20000", Value(20000.0), number, "passes"},
        {"number -20000.5", Value(-20000.5), number, mismatch},
        {"number 20001", Value(20001), number, mismatch},
        {"number false", Value(false), number, mismatch},
        {"boolean", Value(false), S::boolean(), "passes"},
        {"boolean 0", Value(0), S::boolean(), mismatch},
        {"boolean null", Value(), S::boolean(), mismatch},
        {"101 elements, default limit", Value(std::vector<bool>(101, true)), unbounded, mismatch},
        {"100 elements, default limit", Value(std::vector<bool>(100, true)), unbounded, "passes"},
        {"101 elements, limit 1000", Value(std::vector<bool>(101, true)),
         S::array(S::boolean(), 1000), "passes"},
        {"schema without a type", Value(1), Value{{"maxLength", 3}}, mismatch},
        {"unknown type", Value(1), Value{{"type", "null"}}, mismatch},
        {"object schema without properties", Value::object(), Value{{"type", "object"}}, mismatch},
        {"array schema without items", Value::array(), Value{{"type", "array"}}, mismatch},
        {"malformed required list", Value::object(),
         Value{{"type", "object"}, {"properties", Value::object()}, {"required", {"a", 1}}},
         "passes"},
        {"schema that is not an object", Value(1), Value("integer"), mismatch},
    };
    // A schema that is itself unusable, with no type, an unknown one or no items, refuses the
    // value like a mismatch. A required list that holds something other than text is the
    // exception: it is not enforced, so the empty object passes.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.value, c.schema), c.expected) << c.name;
}

TEST(AgentSchema, NestingIsBoundedWhateverTheSchemaAllows) {
    // 14 wraps make 15 lists, which puts the 0 at depth 15, the last one allowed. One more wrap
    // puts it at depth 16, and that is refused although the schema permits it.
    const auto [fifteen, fifteenSchema] = nestedLists(14);
    EXPECT_EQ(outcome(fifteen, fifteenSchema), "passes");
    const auto [sixteen, sixteenSchema] = nestedLists(15);
    EXPECT_EQ(outcome(sixteen, sixteenSchema), nesting);
    // A plain number is refused as well when it starts at depth 16, so the limit applies to the
    // depth passed in and not just to lists.
    EXPECT_EQ(outcome(Value(1), S::integer(0, 1), 16), nesting);
}

TEST(AgentSchema, FailureOrder) {
    // Only the nesting failure has a sentence of its own, so each case pairs a fault with a value
    // nested too deeply below it: the sentence shows which of the two was checked first.
    const auto [deep, deepSchema] = nestedLists(14); // too deep one level below the top
    // Under the key "deep" the 15 lists start at depth 1, so the 0 inside them reaches 1 + 15 =
    // 16.
    const Value schema = S::object({{"page", S::integer(1, 3)}, {"deep", deepSchema}}, {"page"});
    // Allows one element, so a list of two deep ones breaks both the count and the nesting.
    const Value listSchema = S::array(deepSchema, 1);
    const struct {
        const char* name;
        Value value;
        Value schema;
        int depth;
        const std::string& expected;
    } cases[] = {
        {"the depth before the type", Value("text"), S::integer(0, 1), 16, nesting},
        {"entries are checked", {{"page", 1}, {"deep", deep}}, schema, 0, nesting},
        {"undeclared key before the entries",
         {{"page", 1}, {"deep", deep}, {"x", 1}},
         schema,
         0,
         mismatch},
        {"missing key before the entries", {{"deep", deep}}, schema, 0, mismatch},
        {"elements are checked", Value::array({deep}), listSchema, 0, nesting},
        {"the count before the elements", Value::array({deep, deep}), listSchema, 0, mismatch},
    };
    // A result of mismatch means the fault was found before the validator went down into the deep
    // value; nesting means that it did go down, or that the depth was checked first.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.value, c.schema, c.depth), c.expected) << c.name;
}

} // namespace
} // namespace pelorin
