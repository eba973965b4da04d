/*
 * Checks that replies written as text in parallel match, byte for byte, what json::encode gives
 * for the same value. Most tests build one value, encode it once as the reference, then compare
 * the parallel writer's output at several thread counts, so a difference points to splitting or to
 * direct writing of records. Input the reference encoder refuses must be refused by the parallel
 * writers too. The remaining tests cover the splitting helpers, sideBySide and partOf, and the
 * envelope that answer puts around a result.
 */
#include "core/json/JsonText.h"
#include "engine/EngineProtocol.h"
#include "engine/ReplyText.h"
#include "engine/SideBySide.h"
#include "engine/inspect/InspectionReply.h"
#include "engine/inspect/InspectionWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace pelorin::engine {
namespace {

// A list of `count` small objects, each with a nested list, text that needs escaping and a number.
json::OrderedValue manyEntries(int count) {
    // A count of 0 gives an empty array rather than null, which the large map below relies on for
    // every third key.
    auto list = json::OrderedValue::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(json::ObjectWriter()
                           .add("id", "mc " + std::to_string(i) + " \"q\" \\ \u00e9\n")
                           .add("bounds", std::vector<double>{0.5, 1e21, -3})
                           .take());
    }
    return list;
}

TEST(ReplyText, WritesExactlyTheBytesOfTheCompactEncodingOnAnyNumberOfThreads) {
    // Keys go in as z0, z1, z2 and so on to z299, so z2 precedes z10. Sorted output would put z10
    // first and fail the comparison. The lists under them cycle through 0, 1 and 2 entries.
    auto bigMap = json::OrderedValue::object();
    for (int i = 0; i < 300; ++i) {
        bigMap["z" + std::to_string(i)] = manyEntries(i % 3);
    }
    struct Case {
        const char* name;
        json::OrderedValue value;
    };
    const Case cases[] = {
        {"a scalar", json::OrderedValue(42)},
        {"empty containers", json::ObjectWriter()
                                 .addValue("a", json::OrderedValue::array())
                                 .addValue("b", json::OrderedValue::object())
                                 .take()},
        {"a short list", manyEntries(3)},
        {"a list just short of being split", manyEntries(63)},
        {"a list split into parts", manyEntries(1000)},
        {"a large map in insertion order", bigMap},
        {"large lists deep inside small objects",
         json::ObjectWriter()
             .add("ok", true)
             .addValue("result", json::ObjectWriter()
                                     .addValue("colors", manyEntries(5000))
                                     .add("reason", std::string())
                                     .addValue("marks", bigMap)
                                     .take())
             .take()},
    };
    for (const auto& [name, value] : cases) {
        const auto expected = json::encode(value);
        // 1000 entries divide evenly by 8 but not by 3, so both equal and unequal shares are
        // covered, beside the single-thread run.
        for (const std::size_t threads : {1, 3, 8}) {
            EXPECT_EQ(encodeReply(value, threads), expected) << name << ", " << threads;
        }
    }
}

TEST(ReplyText, RefusesTextThatIsNotUtf8AsTheEncodingDoes) {
    auto list = manyEntries(500);
    // The byte 0xFF can't occur in UTF-8. Placing it in entry 400 of 500 puts the failure far from
    // the start of the list, so the exception has to come back from deep inside the work.
    list[400]["id"] = std::string("\xff");
    EXPECT_THROW(json::encode(list), std::exception);
    EXPECT_THROW(encodeReply(list, 8), std::exception);
}

TEST(SideBySide, RunsEveryPartAndThrowsTheLowestFailure) {
    // Atomic because the parts may run at the same time. Reading it straight after the call also
    // requires sideBySide to return only once each part has finished.
    std::atomic<int> ran{0};
    sideBySide(5, [&](std::size_t) { ++ran; });
    EXPECT_EQ(ran, 5);

    // Parts 2 and 4 both throw, and the caller must see part 2 whichever fails first in time. The
    // reported error therefore doesn't depend on thread scheduling.
    try {
        sideBySide(6, [](std::size_t part) {
            if (part == 2 || part == 4) {
                throw std::runtime_error("part " + std::to_string(part));
            }
        });
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "part 2");
    }
    // Ranges are half-open, as first and past-the-last index. Ten items in three parts start with
    // 0 to 3 and end with 6 to 10, so the last part holds four items and reaches the end of the
    // list.
    EXPECT_EQ(partOf(10, 3, 0), (std::pair<std::size_t, std::size_t>{0, 3}));
    EXPECT_EQ(partOf(10, 3, 2), (std::pair<std::size_t, std::size_t>{6, 10}));
}

TEST(InspectionReply, IsTheInspectionsOwnJsonWithItsListsWrittenSideBySide) {
    PDFInspection inspection;
    inspection.sha256 = "ab";
    inspection.pageCount = 3;
    // Copied before the lists are created, so inspection itself keeps both absent and can serve as
    // the first case below.
    PDFInspection withLists = inspection;
    withLists.nodeMarks.emplace();
    withLists.colors.emplace();
    for (int i = 0; i < 2000; ++i) {
        PDFMark mark;
        mark.page = i % 3 + 1;
        mark.kind = "text";
        mark.text = "line " + std::to_string(i);
        mark.bounds = std::vector<double>{0, 1, 2.5, 3};
        (*withLists.nodeMarks)[std::to_string(i % 700) + " 0"].push_back(mark);
        PDFColorInstruction color;
        color.id = "color " + std::to_string(i);
        color.pages = {1, 3};
        color.usage = "Fill";
        color.space = "DeviceRGB";
        color.color = "#102030";
        color.drawsText = i % 2 == 0 ? std::optional<bool>(true) : std::nullopt;
        withLists.colors->push_back(color);
    }
    PDFInspection emptyLists = inspection;
    emptyLists.nodeMarks.emplace();
    emptyLists.colors.emplace();
    // An absent list and an empty one are separate cases because the optional distinguishes them,
    // and the reply must treat each as toJson does.
    for (const auto& [name, value] :
         {std::pair{"lists absent", inspection}, std::pair{"lists empty", emptyLists},
          std::pair{"long lists", withLists}}) {
        const auto expected = json::encode(value.toJson());
        for (const std::size_t threads : {1, 8}) {
            // Only the joined text is compared, so the writer is free to choose where one piece
            // ends and the next begins.
            EXPECT_EQ(joinPieces(inspectionReplyText(value, threads)), expected)
                << name << ", " << threads;
        }
    }
}

// Marks and colour instructions whose values each take a different path through the encoding:
// text to escape or to check as UTF-8, whole and fractional numbers, and absent members.
PDFInspection inspectionWithAwkwardRecords() {
    PDFInspection inspection;
    inspection.sha256 = "ab";
    inspection.nodeMarks.emplace();
    inspection.colors.emplace();
    inspection.unmarked = std::vector<PDFMark>{PDFMark{std::nullopt, "link", "", std::nullopt, {}}};
    const std::string texts[] = {"plain",
                                 "quote \" and \\ slash /",
                                 "tab\tline\nbell\x07",
                                 "\u00e9t\u00e9 \u2014 \U0001F600",
                                 "del\x7f",
                                 ""};
    // These stress number formatting: a negative zero, exponents in both directions, a value
    // needing 17 significant digits, and 2 to the power 53 with the next double above it, where
    // neighbouring doubles are 2 apart.
    const double numbers[] = {0.0,
                              -0.0,
                              56.693,
                              1e21,
                              0.1,
                              1e-7,
                              9007199254740992.0,
                              9007199254740994.0,
                              -3.0,
                              0.30000000000000004,
                              123456789.125};
    for (int i = 0; i < 1200; ++i) {
        const auto& text = texts[static_cast<std::size_t>(i) % std::size(texts)];
        PDFMark mark;
        // Pages run from -599 to 599, but 0 doesn't occur, since i = 600 is a multiple of 4 and
        // gets no page.
        mark.page = i % 4 == 0 ? std::nullopt : std::optional<std::int64_t>(i - 600);
        mark.kind = i % 2 == 0 ? "text" : "graphic";
        mark.text = text;
        if (i % 5 != 0) {
            std::vector<double> bounds;
            for (int j = 0; j < 4; ++j) {
                // Four consecutive numbers are taken, wrapping at the end of the table: i = 9
                // gives 0.30000000000000004, 123456789.125, 0.0 and -0.0.
                bounds.push_back(numbers[static_cast<std::size_t>(i + j) % std::size(numbers)]);
            }
            mark.bounds = bounds;
        }
        mark.ref = i % 3 == 0 ? std::nullopt : std::optional<std::string>("mc " + text);
        (*inspection.nodeMarks)[text + std::to_string(i % 500)].push_back(mark);
        PDFColorInstruction color;
        color.id = "color " + std::to_string(i);
        color.pages =
            i % 7 == 0 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{1, -2, i};
        color.usage = text;
        color.space = "DeviceCMYK";
        color.color = "#102030";
        // Covers all three states: i = 0 gives true, i = 2 gives false and i = 1 leaves the member
        // absent.
        color.drawsText = i % 2 == 0 ? std::optional<bool>(i % 4 == 0) : std::nullopt;
        color.approximate = i % 3 == 0 ? std::optional<bool>(true) : std::nullopt;
        inspection.colors->push_back(color);
    }
    return inspection;
}

TEST(InspectionReply, WritesTheSameTextStraightFromTheRecords) {
    const auto awkward = inspectionWithAwkwardRecords();
    PDFInspection absent = awkward;
    // reset removes the list altogether, while clear further down keeps a list that is present but
    // empty. The single record in unmarked stays in all three variants.
    absent.nodeMarks.reset();
    absent.colors.reset();
    PDFInspection empty = awkward;
    empty.nodeMarks->clear();
    empty.colors->clear();
    for (const auto& [name, value] :
         {std::pair{"awkward records", awkward}, std::pair{"lists absent", absent},
          std::pair{"lists empty", empty}}) {
        const auto expected = json::encode(value.toJson());
        for (const std::size_t threads : {1, 3, 8}) {
            EXPECT_EQ(joinPieces(inspectionReplyText(value, threads)), expected)
                << name << ", " << threads;
        }
    }
}

TEST(InspectionReply, RefusesWhatTheEncodingRefuses) {
    auto notUtf8 = inspectionWithAwkwardRecords();
    (*notUtf8.nodeMarks).begin()->second.front().text = "\xff";
    auto notFinite = inspectionWithAwkwardRecords();
    // With the colours gone, the infinite bound in the first mark is left as the cause of the
    // refusal. JSON has no way to write infinity.
    notFinite.colors->clear();
    notFinite.nodeMarks->begin()->second.front().bounds =
        std::vector<double>{1, std::numeric_limits<double>::infinity(), 2, 3};
    for (const auto& inspection : {notUtf8, notFinite}) {
        EXPECT_THROW(json::encode(inspection.toJson()), std::exception);
        EXPECT_THROW(inspectionReplyText(inspection, 8), std::exception);
    }
}

TEST(ReplyEnvelope, WrapsAResultWrittenAsTextAsItWrapsAValue) {
    const Operations operations{
        {"value",
         [](const json::Value&, const std::filesystem::path&) -> OperationResult {
             return json::ObjectWriter().add("n", std::int64_t{1}).take();
         }},
        {"text",
         [](const json::Value&, const std::filesystem::path&) -> OperationResult {
             // The pieces aren't valid JSON on their own. Only in order do they form {"n":1}, the
             // same result the value operation builds.
             return WrittenResult{{"{\"n\"", ":", "1}"}};
         }},
    };
    for (const std::size_t threads : {1, 8}) {
        // The environment carries the thread count, as the calls to answer pass none. It is
        // process-wide, so it is removed at the end of each round to keep it from reaching later
        // tests.
        setenv(InspectionWorkers::variable, std::to_string(threads).c_str(), 1);
        EXPECT_EQ(answer(R"({"operation":"value"})", operations, {}),
                  R"({"ok":true,"result":{"n":1}})");
        EXPECT_EQ(answer(R"({"operation":"text"})", operations, {}),
                  R"({"ok":true,"result":{"n":1}})");
        unsetenv(InspectionWorkers::variable);
    }
}

} // namespace
} // namespace pelorin::engine
