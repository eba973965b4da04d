/*
 * Checks the machine validation result: which pages a failed rule points to, how those pages are
 * kept for reuse, and the JSON form of the record. A rule holds context strings; pages are found
 * from page paths in them and from object references, which are looked up among the nodes of an
 * inspection. threePages() supplies that inspection and ruleWith() a rule that differs only in its
 * contexts. FailedRulePages does the same for the rules of a whole evidence record and is asked
 * repeatedly here, because its answers must follow the evidence passed in.
 */
#include "core/evidence/MachineValidation.h"

#include "core/evidence/FailedRulePages.h"
#include "core/evidence/ValidationEvidence.h"

#include "core/model/PDFInspection.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

PDFNode node(std::optional<std::string> objectRef, std::optional<std::int64_t> page) {
    PDFNode result;
    result.objectRef = std::move(objectRef);
    result.page = page;
    return result;
}

// Three pages; nodes "12 0" on page 2, "7 0" on page 3, "8 0" without a page, "9 0" on page 4
// (beyond the page count) and one node without a reference on page 1.
PDFInspection threePages() {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.pageCount = 3;
    // The order matters to a later test, which changes nodes[1] and relies on it being "7 0".
    inspection.nodes = {node("12 0", 2), node("7 0", 3), node("8 0", std::nullopt), node("9 0", 4),
                        node(std::nullopt, 1)};
    return inspection;
}

ValidationRule ruleWith(std::optional<std::vector<std::string>> contexts) {
    return {std::move(contexts), "ISO 14289-1:2014", "7.1", "3", "Content is tagged"};
}

TEST(ValidationRule, FindsThePagesItFailedOn) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> contexts;
        std::vector<std::int64_t> pages;
    };
    const std::string document = "root/document[0]";
    // Page paths count from zero, so pages[0] is page 1 and pages[2] page 3; pages[3] would be
    // page 4 of 3 and is dropped. An index too large for 64 bits gives no page, and neither do
    // digits that are not ASCII. In one context only the first page path counts, but several
    // references do: "(7 0 a)/(12 0 b)" gives pages 3 and 2, returned sorted.
    const Case cases[] = {
        {"no contexts", std::nullopt, {}},
        {"first page", std::vector<std::string>{document + "/pages[0]"}, {1}},
        {"last page", std::vector<std::string>{document + "/pages[2](3 0 obj PDPage)"}, {3}},
        {"past the last page", std::vector<std::string>{document + "/pages[3]"}, {}},
        {"index beyond 64 bits",
         std::vector<std::string>{document + "/pages[99999999999999999999]"},
         {}},
        {"digits of another script", std::vector<std::string>{document + "/pages[\u0661]"}, {}},
        {"leading zeros", std::vector<std::string>{document + "/pages[002]"}, {3}},
        {"only the first page path counts",
         std::vector<std::string>{document + "/pages[0]/x/pages[1]"},
         {1}},
        {"node reference", std::vector<std::string>{document + "/x(12 0 obj SEPart)"}, {2}},
        {"reference and page path",
         std::vector<std::string>{document + "/pages[0]/x(7 0 obj P)"},
         {1, 3}},
        {"reference not directly after the parenthesis",
         std::vector<std::string>{document + "/x(112 0 obj)"},
         {}},
        {"reference not followed by a space", std::vector<std::string>{document + "/x(12 0)"}, {}},
        {"reference of a node without a page", std::vector<std::string>{"(8 0 obj)"}, {}},
        {"reference of a node beyond the page count", std::vector<std::string>{"(9 0 obj)"}, {}},
        {"same page twice, sorted",
         std::vector<std::string>{"(7 0 obj)", document + "/pages[1]", document + "/pages[2]"},
         {2, 3}},
        {"two references in one context", std::vector<std::string>{"(7 0 a)/(12 0 b)"}, {2, 3}},
    };
    // A reference must start right after the parenthesis and be followed by a space. Otherwise
    // "(112 0 obj)" would match node "12 0", whose digits it contains. A node without a page, or
    // with one past the page count, adds nothing.
    const PDFInspection inspection = threePages();
    for (const Case& c : cases) {
        EXPECT_EQ(ruleWith(c.contexts).pages(inspection), c.pages) << c.name;
    }
}

TEST(ValidationRule, FindsNoPagesWithoutPages) {
    PDFInspection inspection = threePages();
    // Both the path to page 1 and node "12 0" on page 2 now lie past the page count, so neither
    // yields a page.
    inspection.pageCount = 0;
    const ValidationRule rule = ruleWith(std::vector<std::string>{"/pages[0](12 0 obj)"});
    EXPECT_TRUE(rule.pages(inspection).empty());
}

// The pages of all failed rules, found with one index of the tags, are each rule's own; kept
// for one evidence, they are found again for other rules or another inspection of the output,
// and never come from the evidence before.
TEST(FailedRulePages, AreEachRulesPagesForTheEvidenceAsked) {
    // The middle rule has no contexts. It still needs its own empty entry in the result, because
    // callers match pages to rules by position.
    const std::vector<ValidationRule> rules = {
        ruleWith(std::vector<std::string>{"(7 0 obj)"}), ruleWith(std::nullopt),
        ruleWith(std::vector<std::string>{"root/document[0]/pages[0]", "(12 0 obj)"})};
    const std::vector<std::vector<std::int64_t>> each = {{3}, {}, {1, 2}};
    ValidationEvidence evidence;
    evidence.inspection = threePages();
    evidence.machine = MachineValidation{"fail", "PDF/UA-1", rules, "", ""};
    // One object answers every question below, so a result kept from an earlier call would show up
    // as a wrong answer in a later one.
    FailedRulePages pages;
    EXPECT_EQ(pages.of(evidence), each);
    // The static function works out the same lists directly, without anything kept between calls.
    EXPECT_EQ(ValidationRule::pages(rules, *evidence.inspection), each);

    ValidationEvidence otherRules = evidence;
    // The inspection is unchanged and only the rules differ, so recognising the inspection alone
    // would return three lists where one is due.
    otherRules.machine->failedRules = {rules[2]};
    EXPECT_EQ(pages.of(otherRules), (std::vector<std::vector<std::int64_t>>{{1, 2}}));

    // The same rules over another inspection, in which "7 0" is on page 1.
    PDFInspection moved = threePages();
    moved.nodes[1].page = 1;
    // The copy keeps its output hash and its rules; only the inspection differs. The first rule's
    // page moves from 3 to 1, and the third rule, which does not refer to "7 0", keeps its pages.
    ValidationEvidence otherOutput = evidence;
    otherOutput.inspection = moved;
    EXPECT_EQ(pages.of(otherOutput), (std::vector<std::vector<std::int64_t>>{{1}, {}, {1, 2}}));
    EXPECT_TRUE(pages.of(std::nullopt).empty());
    // Going back to the first evidence after the other requests must give its own pages again.
    EXPECT_EQ(pages.of(evidence), each);
}

TEST(ValidationRule, IdJoinsSpecificationClauseAndTestWithoutSeparator) {
    // The three parts are simply joined: "A", "7.1" and "3" become "A7.13". The description and
    // the contexts have no part in the id.
    const ValidationRule rule{std::nullopt, "A", "7.1", "3", "d"};
    EXPECT_EQ(rule.id(), "A7.13");
}

// The first rule has contexts and the second has none, so the round trip covers both. An absent
// list must stay absent and not come back as an empty one.
const std::string fullMachine =
    R"({"status":"fail","profile":"PDF/UA-1","failed_rules":[)"
    R"({"contexts":["root/document[0]/pages[0]"],"specification":"ISO 14289-1:2014",)"
    R"("clause":"7.1","test":"3","description":"Content is tagged"},)"
    R"({"specification":"ISO 14289-1:2014","clause":"7.2","test":"2","description":"Language"}],)"
    R"("human_review":"Human review is still required.","reader_testing":"Test with readers."})";

TEST(MachineValidation, RoundTripsWithSnakeCaseKeys) {
    const auto machine = test::expectRoundTrip<MachineValidation>(fullMachine);
    ASSERT_EQ(machine.failedRules.size(), 2u);
    EXPECT_TRUE(machine.failedRules[0].contexts.has_value());
    EXPECT_FALSE(machine.failedRules[1].contexts.has_value());
}

TEST(MachineValidation, RefusesMissingOrMistypedKeys) {
    // The camel-case spelling is not accepted in place of failed_rules, so the error reports that
    // key as missing. contexts may be left out, but if it is there it has to be a list; a plain
    // string is refused at its own path.
    const test::BrokenDocument broken[] = {
        {"no status", R"({"profile":"p","failed_rules":[],"human_review":"","reader_testing":""})",
         "status"},
        {"camel-case rules",
         R"({"status":"pass","profile":"p","failedRules":[],"human_review":"",)"
         R"("reader_testing":""})",
         "failed_rules"},
        {"rule without test",
         R"({"status":"pass","profile":"p","failed_rules":[{"specification":"s","clause":"c",)"
         R"("description":"d"}],"human_review":"","reader_testing":""})",
         "failed_rules[0].test"},
        {"contexts not a list",
         R"({"status":"pass","profile":"p","failed_rules":[{"contexts":"x","specification":"s",)"
         R"("clause":"c","test":"t","description":"d"}],"human_review":"","reader_testing":""})",
         "failed_rules[0].contexts"},
        {"no reader testing",
         R"({"status":"pass","profile":"p","failed_rules":[],"human_review":""})",
         "reader_testing"},
    };
    for (const auto& b : broken)
        test::expectFailsAtPath<MachineValidation>(b);
}

} // namespace
} // namespace pelorin
