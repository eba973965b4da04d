/*
 * Checks the text produced from typed values. ObjectWriter collects members in the order they are
 * added, and the chosen encoder decides whether that order is kept or sorted and whether slashes
 * are escaped. Numbers that are not finite are refused when added, before encoding starts. Several
 * tests read the text back to show that nothing was lost.
 */
#include "core/json/Json.h"
#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace pelorin::json {
namespace {

TEST(JsonWrite, RecordsKeepTheirKeyOrder) {
    const auto value =
        ObjectWriter().add("zeta", std::int64_t{1}).add("alpha", std::string("a/b")).take();
    EXPECT_EQ(encode(value), R"({"zeta":1,"alpha":"a/b"})");
}

TEST(JsonWrite, AKeyAddedAgainReplacesItsMemberInPlace) {
    // The second "first" changes both value and type but keeps its position, so no key appears
    // twice in the output.
    const auto value = ObjectWriter()
                           .add("first", std::int64_t{1})
                           .add("second", std::int64_t{2})
                           .add("first", std::string("again"))
                           .take();
    EXPECT_EQ(encode(value), R"({"first":"again","second":2})");
    EXPECT_EQ(encode(ObjectWriter().take()), "{}");
}

TEST(JsonWrite, SortedEncodersSortEveryLevelAndLeaveSlashes) {
    // Keys are added out of order inside an object, inside a list element and at the top, so each
    // level has something to sort.
    OrderedValue inner = ObjectWriter().add("b", true).add("a", false).take();
    OrderedValue list = OrderedValue::array();
    list.push_back(ObjectWriter().add("y", std::int64_t{2}).add("x", std::int64_t{1}).take());
    const auto value = ObjectWriter()
                           .addValue("z", inner)
                           .addValue("m", list)
                           .add("a", std::string("https://example.org/x"))
                           .take();
    EXPECT_EQ(encodeSorted(value),
              R"({"a":"https://example.org/x","m":[{"x":1,"y":2}],"z":{"a":false,"b":true}})");
    // Offset 4 is the opening brace, a line feed and two spaces of indent, which also shows that
    // "a" comes first.
    EXPECT_EQ(encodeSortedPretty(value).find("\"a\": \"https://example.org/x\""), 4u);
}

TEST(JsonWrite, TheModelFormEscapesSlashesAndControlCharactersExactly) {
    const struct {
        const char* name;
        std::string text;
        std::string written;
    } cases[] = {
        {"a slash", "a/b", R"("a\/b")"},
        {"a backslash before a slash", "\\/", R"("\\\/")"},
        {"a control character in six bytes", "\x01", R"("\u0001")"},
        {"a line feed and a tab in two", "\n\t", R"("\n\t")"},
        {"other characters unescaped", "\u00e9\u20ac\U0001F600", "\"\u00e9\u20ac\U0001F600\""},
    };
    for (const auto& row : cases) {
        // "b" goes in before "a", so the expected text proves the sorting as well as the escaping.
        const auto value = ObjectWriter().add("b", row.text).add("a", true).take();
        const std::string written = encodeSortedEscapingSlashes(value);
        EXPECT_EQ(written, R"({"a":true,"b":)" + row.written + "}") << row.name;
        // The escapes change only the spelling; parsing gives back the original text.
        EXPECT_EQ(parse(written)["b"], row.text) << row.name;
    }
    // A lone 0xFF is not valid UTF-8 and is refused instead of being replaced by another
    // character.
    EXPECT_THROW(encodeSortedEscapingSlashes(OrderedValue(std::string("\xff"))), JsonError);
}

TEST(JsonWrite, NonFiniteNumbersAreRefused) {
    for (double number : {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()}) {
        // The error comes from add itself; neither take nor encode is reached.
        EXPECT_THROW(ObjectWriter().add("v", number), JsonError);
        EXPECT_THROW(ObjectWriter().add("v", static_cast<float>(number)), JsonError);
        EXPECT_THROW(formatNumber(number), JsonError);
    }
}

TEST(JsonWrite, AWritingErrorNamesThePathOfTheValue) {
    using Boxes = std::map<std::string, std::vector<double>>;
    // The first page is sound and only the second number of the second box is NaN, so the path has
    // to count through both lists: pages[1].box[1].
    const std::vector<Boxes> pages = {Boxes{{"box", {0, 1}}}, Boxes{{"box", {0, std::nan("")}}}};
    try {
        ObjectWriter().add("pages", pages);
        ADD_FAILURE() << "a non-finite number was written";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.path(), "pages[1].box[1]");
        EXPECT_STREQ(error.what(),
                     "pages[1].box[1]: a number that is not finite cannot be written");
    }
}

TEST(JsonWrite, FloatsUseTheirShortestForm) {
    // Widened to double, 0.8f would print as about 0.800000011920929. The shortest text that still
    // reads back as the same float is written instead.
    EXPECT_EQ(encode(write(0.8f)), "0.8");
    EXPECT_EQ(encode(write(0.1f)), "0.1");
    EXPECT_EQ(read<float>(parse("0.8"), Path()), 0.8f);
}

TEST(JsonWrite, WholeDoublesHaveNoFraction) {
    EXPECT_EQ(encode(write(9.0)), "9");
    EXPECT_EQ(encode(write(-2.0f)), "-2");
    EXPECT_EQ(encode(write(2.5)), "2.5");
    // Dropping the fraction does not mean writing out every digit: a very large whole number keeps
    // its exponent.
    EXPECT_EQ(encode(write(1e300)), "1e+300");
}

TEST(JsonWrite, NumbersAreLocaleIndependent) {
    // formatNumber returns the text directly and follows the same rule for whole numbers, so 3.0
    // gives "3".
    EXPECT_EQ(formatNumber(0.5), "0.5");
    EXPECT_EQ(formatNumber(3.0), "3");
    EXPECT_EQ(formatNumber(-1.25), "-1.25");
}

TEST(JsonWrite, BaseTypesRoundTrip) {
    const Uuid id = Uuid::random();
    // Four bytes make one full base64 group and one byte left over, hence the two padding signs.
    // The last byte, 250, also brings in a "+", which pins the standard alphabet.
    const SharedBytes bytes(Bytes{0, 1, 2, 250});
    const auto value = ObjectWriter()
                           .add("id", id)
                           .add("at", Date(12.5))
                           .add("bytes", bytes)
                           .add("revision", std::uint64_t{18446744073709551615u})
                           .take();
    const std::string text = encode(value);
    EXPECT_NE(text.find(id.text()), std::string::npos);
    EXPECT_NE(text.find("\"AAEC+g==\""), std::string::npos);
    const Value document = parse(text);
    const ObjectReader reader(document, Path());
    EXPECT_EQ(reader.required<Uuid>("id"), id);
    EXPECT_EQ(reader.required<Date>("at"), Date(12.5));
    EXPECT_EQ(reader.required<SharedBytes>("bytes"), bytes);
    // The largest 64-bit value fits neither a signed integer nor a double exactly, so it must stay
    // unsigned all the way.
    EXPECT_EQ(reader.required<std::uint64_t>("revision"), 18446744073709551615u);
    // The same bytes without their padding are refused, not completed.
    const Value unpadded = parse(R"({"bytes":"AAEC+g"})");
    EXPECT_THROW(ObjectReader(unpadded, Path()).required<SharedBytes>("bytes"), JsonError);
}

} // namespace
} // namespace pelorin::json
