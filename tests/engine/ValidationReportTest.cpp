#include "tests/engine/EngineProcess.h"

#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "engine/validation/ValidationReport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pelorin::engine {
namespace {

std::string report(const std::string& compliant, const std::string& end, const std::string& rules) {
    return R"(<?xml version="1.0" encoding="utf-8"?><report><jobs><job><item><name>candidate.pdf</name></item>)"
           R"(<validationReport profileName="PDF/UA-1 validation profile" isCompliant=")" +
           compliant + R"(" jobEndStatus=")" + end + R"("><details>)" + rules +
           "</details></validationReport></job></jobs></report>";
}

std::string failedRule(int checks) {
    std::string rule =
        R"(<rule specification="ISO 14289-1:2014" clause="7.1" testNumber="3" status="failed" failedChecks=")" +
        std::to_string(checks) +
        R"("><description>Content shall be marked &amp; tagged</description>)";
    for (int i = 0; i < checks; ++i) {
        rule += R"(<check status="failed"><context>root/document[0]/pages[)" + std::to_string(i) +
                R"(](5 0 obj PDPage)</context><errorMessage>x</errorMessage></check>)";
    }
    return rule + "</rule>";
}

TEST(ValidationReport, StatusTable) {
    const std::string passed =
        R"(<rule specification="ISO 14289-1:2014" clause="5" testNumber="1" status="passed"/>)";
    struct Case {
        std::string compliant, end, status;
    };
    const Case cases[] = {{"true", "normal", "pass"},
                          {"false", "normal", "fail"},
                          {"true", "cancelled", "incomplete"},
                          {"TRUE", "normal", "fail"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ValidationReport::parse(report(c.compliant, c.end, passed)).status, c.status)
            << c.compliant << " " << c.end;
    }
}

TEST(ValidationReport, FailedRulesKeepAtMostFiftyContexts) {
    const auto result = ValidationReport::parse(report("false", "normal", failedRule(60)));
    EXPECT_EQ(result.profile, "PDF/UA-1 validation profile");
    ASSERT_EQ(result.failedRules.size(), 1u);
    const auto& rule = result.failedRules[0];
    EXPECT_EQ(rule.id(), "ISO 14289-1:20147.13");
    EXPECT_EQ(rule.description, "Content shall be marked & tagged");
    ASSERT_TRUE(rule.contexts);
    EXPECT_EQ(rule.contexts->size(), 50u);
    EXPECT_EQ(rule.contexts->front(), "root/document[0]/pages[0](5 0 obj PDPage)");
    EXPECT_FALSE(result.humanReview.empty());
    EXPECT_FALSE(result.readerTesting.empty());
}

TEST(ValidationReport, RefusesHostileOrBrokenReports) {
    const std::string bomb = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
                             R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>)"
                             R"(<report>&lol2;</report>)";
    const std::string full = report("true", "normal", "");
    const std::string cases[] = {bomb, full.substr(0, full.size() / 2), "", "not xml",
                                 "<report><jobs/></report>"};
    for (const auto& xml : cases)
        EXPECT_THROW(ValidationReport::parse(xml), LocalError) << xml;
}

TEST(ValidationReport, EngineOperationReadsTheFlavoursReport) {
    const test::TemporaryFolder temporary;
    const auto& folder = temporary.path();
    std::ofstream(folder / "validation.xml") << report("false", "normal", failedRule(2));
    std::ofstream(folder / "validation-pdfa.xml") << report("true", "normal", "");

    const auto ua = json::parse(
        test::runEngine(R"({"operation":"parse_validation","flavour":"ua1"})", folder).output);
    EXPECT_EQ(ua.at("ok"), true);
    EXPECT_EQ(ua.at("result").at("status"), "fail");
    EXPECT_EQ(ua.at("result").at("failed_rules").size(), 1u);
    const auto pdfa = json::parse(
        test::runEngine(R"({"operation":"parse_validation","flavour":"2b"})", folder).output);
    EXPECT_EQ(pdfa.at("result").at("status"), "pass");
    for (const char* request : {R"({"operation":"parse_validation","flavour":"x"})",
                                R"({"operation":"parse_validation"})"}) {
        const auto reply = json::parse(test::runEngine(request, folder).output);
        EXPECT_EQ(reply.at("ok"), false) << request;
    }
    std::filesystem::remove(folder / "validation.xml");
    const auto missing = json::parse(
        test::runEngine(R"({"operation":"parse_validation","flavour":"ua2"})", folder).output);
    EXPECT_EQ(missing.at("ok"), false);
}

} // namespace
} // namespace pelorin::engine
