/*
 * Compares a saved set of typed edits with the current one and checks the list of labelled
 * changes, then the JSON form. Each row edits a copy of one fixed record and asks it for its
 * changes against the untouched record. The list describes the saved side, so swapping the two
 * records changes the text.
 */
#include "core/model/TypedEditRecovery.h"
#include "core/json/JsonText.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using Changes = std::vector<std::pair<std::string, std::string>>;

TypedEditRecovery current() {
    // Values are matched to members by position, so reordering the record's members would shift
    // them. The title uses the single character U+00E9; a later case spells it as "e" plus U+0301
    // and expects no change.
    return {"12 0", "Caf\u00e9 report", "en",         "P",    "A chart", "", "", "", 1,
            1,      {"a", "b"},         std::nullopt, Date(0)};
}

TEST(TypedEditRecovery, ChangesTable) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*edit)(TypedEditRecovery&);
        Changes expected;
    };
    const Case cases[] = {
        {"equal", [](TypedEditRecovery&) {}, {}},
        {"cleared alt",
         [](TypedEditRecovery& r) { r.alt = ""; },
         {{"Alternative text", "Cleared"}}},
        {"rows", [](TypedEditRecovery& r) { r.rowSpan = 2; }, {{"Rows spanned", "2"}}},
        {"headers reordered",
         [](TypedEditRecovery& r) {
             // Order and repeats are ignored: b, a, a names the same headers as a, b.
             r.headers = {"b", "a", "a"};
         },
         {}},
        {"headers fewer",
         [](TypedEditRecovery& r) { r.headers = {"a"}; },
         {{"Explicit headers", "1 selected"}}},
        {"mathml added",
         [](TypedEditRecovery& r) { r.mathml = "<math/>"; },
         {{"MathML", "<math/>"}}},
        {"node and time ignored",
         [](TypedEditRecovery& r) {
             r.nodeID = "1 0";
             r.savedAt = Date(5);
         },
         {}},
        {"order of the table",
         [](TypedEditRecovery& r) {
             // Edited as columns, role, title but reported as title, role, columns, so the order
             // of the result is fixed and does not follow the edits.
             r.colSpan = 3;
             r.role = "H1";
             r.title = "";
         },
         {{"Document title", "Cleared"}, {"Role", "H1"}, {"Columns spanned", "3"}}},
        {"decomposed title", [](TypedEditRecovery& r) { r.title = "Cafe\u0301 report"; }, {}},
    };
    for (const auto& c : cases) {
        TypedEditRecovery saved = current();
        c.edit(saved);
        EXPECT_EQ(saved.changes(current()), c.expected) << c.name;
    }
    // The same differences seen from the other side: MathML that only the argument has reads as
    // "Cleared", and the header count is that of the record being asked, 2 and not 1.
    TypedEditRecovery withMath = current();
    withMath.mathml = "<math/>";
    EXPECT_EQ(current().changes(withMath), (Changes{{"MathML", "Cleared"}}));
    TypedEditRecovery twoHeaders = current();
    TypedEditRecovery oneHeader = current();
    oneHeader.headers = {"a"};
    EXPECT_EQ(twoHeaders.changes(oneHeader), (Changes{{"Explicit headers", "2 selected"}}));
}

TEST(TypedEditRecovery, JsonKeepsOptionalsAbsentAndRequiresTheRest) {
    TypedEditRecovery record = current();
    // With both optionals empty, their keys must be absent from the text rather than null, and
    // decoding must still give an equal record. Erasing the required savedAt makes decoding throw.
    record.nodeID.reset();
    const auto text = json::encode(record.toJson());
    EXPECT_EQ(text.find("nodeID"), std::string::npos);
    EXPECT_EQ(text.find("mathml"), std::string::npos);
    EXPECT_EQ(json::decode<TypedEditRecovery>(json::parse(text)), record);
    auto broken = json::parse(text);
    broken.erase("savedAt");
    EXPECT_THROW(json::decode<TypedEditRecovery>(broken), json::JsonError);
}

} // namespace
} // namespace pelorin
