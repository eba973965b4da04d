/*
 * Builds validation reports by hand, without validating a PDF, and checks the XML text written
 * from them. Outcomes are filled through pass and fail, copied into a report and serialised; the
 * result is then parsed with libxml2 and searched for exact fragments. Escaping, the cap on listed
 * failures and the filling of message places are also tested on their own. The results point at
 * one shared constant rule, which outlives every report.
 */
#include "validator/ReportWriter.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

namespace pelorin::validator {
namespace {

// Fills the rule's check slot; the tests record outcomes themselves, so it is not called here.
void noCheck(const CheckedDocument&, const Flavour&, RuleOutcome&) {}

// The message is only "%1", so a failure's text is exactly its argument; the description holds
// markup characters that would break the XML if written raw.
constexpr Rule rule = {
    "ISO 14289-1:2014", "7.1", 3,      "SEContentItem", "Content shall be <marked> & \"tagged\"",
    "a test",           "%1",  noCheck};

bool isWellFormed(const std::string& xml) {
    xmlDocPtr document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "report.xml",
                                       nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
    // Without the recover option libxml2 returns null for malformed input, and xmlFreeDoc accepts
    // null.
    bool wellFormed = document != nullptr;
    xmlFreeDoc(document);
    return wellFormed;
}

TEST(ReportWriter, EscapesMarkupAndDropsWhatXmlCannotHold) {
    // The explicit length 14 keeps the embedded NUL, which would otherwise end the string, and
    // takes in the literal's terminator; both are dropped, as is \x07. Malformed UTF-8 becomes
    // U+FFFD, one per bad byte: the surrogate's three bytes give three. U+FFFE is validly encoded
    // but not an XML character, so it vanishes.
    const std::pair<std::string, std::string> cases[] = {
        {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;"},
        {std::string("tab\tnul\0bell\x07", 14), "tab\tnulbell"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"bad \xC3 byte", "bad \xEF\xBF\xBD byte"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"noncharacter \xEF\xBF\xBE", "noncharacter "},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReportWriter::escaped(text), expected) << text;
    }
}

TEST(ReportWriter, WritesAWellFormedReportListingOnlyFailedRules) {
    ValidationReport report;
    report.itemName = "candidate<1>.pdf";
    report.itemSize = 1234;
    report.profileName = "PDF/UA-1 validation profile";
    RuleResult failed{&rule, RuleOutcome(rule.message)};
    failed.outcome.pass(3);
    failed.outcome.fail("root/document[0]/pages[0](5 0 obj PDPage)/x", {"bad \x01 text \xFF"});
    RuleResult passed{&rule, RuleOutcome(rule.message)};
    passed.outcome.pass(2);
    report.results = {failed, passed};

    std::string xml = ReportWriter::write(report);
    EXPECT_TRUE(isWellFormed(xml)) << xml;
    EXPECT_NE(xml.find("<releaseDetails id=\"Pelorin PDF Validator\" version=\"0.1.0\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("isCompliant=\"false\""), std::string::npos);
    // The totals span both results: 3 + 2 passed checks, while the rule element below counts only
    // its own 3.
    EXPECT_NE(xml.find("<details passedRules=\"1\" failedRules=\"1\" passedChecks=\"5\" "
                       "failedChecks=\"1\">"),
              std::string::npos);
    EXPECT_NE(xml.find("<rule specification=\"ISO 14289-1:2014\" clause=\"7.1\" "
                       "testNumber=\"3\" status=\"failed\" passedChecks=\"3\" "
                       "failedChecks=\"1\">"),
              std::string::npos);
    EXPECT_NE(xml.find("<context>root/document[0]/pages[0](5 0 obj PDPage)/x</context>"),
              std::string::npos);
    // Writing the same report twice must give identical text, so nothing such as the current time
    // may enter it.
    EXPECT_EQ(xml, ReportWriter::write(report));
}

TEST(ReportWriter, ACompliantReportHasNoRules) {
    ValidationReport report;
    report.itemName = "a.pdf";
    report.profileName = "p";
    RuleResult passed{&rule, RuleOutcome(rule.message)};
    passed.outcome.pass();
    report.results = {passed};
    std::string xml = ReportWriter::write(report);
    EXPECT_TRUE(isWellFormed(xml));
    EXPECT_NE(xml.find("isCompliant=\"true\""), std::string::npos);
    EXPECT_EQ(xml.find("<rule "), std::string::npos);
}

TEST(ReportWriter, ListsAtMostTheCapOfFailedChecksButCountsAll) {
    RuleOutcome outcome;
    for (int index = 0; index < 250; ++index) {
        outcome.fail("c");
    }
    EXPECT_EQ(outcome.failed(), 250u);
    // Holds only while the cap is at most 250; raise the loop count if the cap grows past that.
    EXPECT_EQ(outcome.failures().size(), RuleOutcome::maximumListedChecks);
}

// The rule's own message with its places filled; a place without a value is left as written,
// never made to read as a null value.
TEST(ReportWriter, FillsTheRuleMessageWithTheCheckArguments) {
    struct Case {
        std::string_view message;
        MessageArguments arguments;
        std::string expected;
    };
    // Places are filled by number, not by position, and a percent sign without a digit after it is
    // ordinary text.
    const Case cases[] = {
        {"Value %1 of the Lang entry", {"en_US"}, "Value en_US of the Lang entry"},
        {"(P = %1, 10th bit = %2)", {"-1028"}, "(P = -1028, 10th bit = %2)"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"100% sure, %x and %", {}, "100% sure, %x and %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formattedMessage(c.message, c.arguments), c.expected) << c.message;
    }
}

} // namespace
} // namespace pelorin::validator
