#include "core/evidence/PDFAEvidence.h"

#include "core/evidence/ValidatorIdentity.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelorin {
namespace {

const std::string documentHash(64, 'c');
const std::string validator(ValidatorIdentity::nameAndVersion);

PDFAClaim claim(std::string label, std::optional<std::string> flavour, bool supported = true) {
    return {2, "b", std::move(flavour), std::move(label), supported};
}

MachineValidation result(std::string status, std::size_t failed) {
    MachineValidation machine{std::move(status), "PDF/A-2B", {}, "", ""};
    for (std::size_t i = 0; i < failed; ++i) {
        machine.failedRules.push_back({std::nullopt, "ISO 19005-2:2011", "6.2." + std::to_string(i),
                                       "1", "Rule " + std::to_string(i)});
    }
    return machine;
}

struct Case {
    const char* name;
    std::optional<PDFAClaim> source;
    std::optional<PDFAClaim> output;
    std::optional<MachineValidation> machine;
    const char* status;
    std::optional<std::string> profile;
    bool passed;
    std::string statement;
};

TEST(PDFAEvidence, DecidesStatusAndStatement) {
    const PDFAClaim a2b = claim("PDF/A-2b", "2b");
    const PDFAClaim a3u = claim("PDF/A-3u", "3u");
    const Case cases[] = {
        {"pass", a2b, a2b, result("pass", 0), "pass", "PDF/A-2b", true,
         validator + " passed this exact file against the PDF/A-2b profile. This is one machine "
                     "result for that profile, not a certificate."},
        {"pass with the claim lost", a2b, std::nullopt, result("pass", 0), "pass", "PDF/A-2b",
         false,
         validator + " found no failures against the PDF/A-2b profile, but this file no longer "
                     "identifies itself as PDF/A-2b. Do not describe it as PDF/A-2b."},
        {"one failed rule", a2b, a2b, result("fail", 1), "fail", "PDF/A-2b", false,
         "This file claims PDF/A-2b, but " + validator +
             " reports 1 failed rule against that profile. Do not describe it as PDF/A-2b. "
             "Check the source too, since it may have failed before repair. The claim stays in "
             "the metadata until the file is corrected."},
        {"pass while listing a failed rule", a2b, a2b, result("pass", 1), "error", "PDF/A-2b",
         false, "The PDF/A check against PDF/A-2b could not finish. No PDF/A result is recorded."},
        {"unknown status", a2b, a2b, result("crashed", 0), "error", "PDF/A-2b", false,
         "The PDF/A check against PDF/A-2b could not finish. No PDF/A result is recorded."},
        {"run due without a result", a2b, a2b, std::nullopt, "error", "PDF/A-2b", false,
         "The PDF/A check against PDF/A-2b could not finish. No PDF/A result is recorded."},
        {"unsupported claim", claim("PDF/A-2b", "2b", false), std::nullopt, result("pass", 0),
         "unsupported", std::nullopt, false,
         "This file declares a PDF/A identification this version cannot validate. No PDF/A "
         "result is recorded."},
        {"unknown flavour", claim("PDF/A-9", "9z"), std::nullopt, std::nullopt, "unsupported",
         std::nullopt, false,
         "This file declares a PDF/A identification this version cannot validate. No PDF/A "
         "result is recorded."},
        {"output claim decides without a source claim", std::nullopt, a3u, result("fail", 2),
         "fail", "PDF/A-3u", false,
         "This file claims PDF/A-3u, but " + validator +
             " reports 2 failed rules against that profile. Do not describe it as PDF/A-3u. "
             "Check the source too, since it may have failed before repair. The claim stays in "
             "the metadata until the file is corrected."},
        {"neither claim", std::nullopt, std::nullopt, std::nullopt, "unsupported", std::nullopt,
         false,
         "This file declares a PDF/A identification this version cannot validate. No PDF/A "
         "result is recorded."},
    };
    for (const Case& c : cases) {
        const PDFAEvidence evidence =
            PDFAEvidence::create(c.source, c.output, documentHash, c.machine, validator);
        EXPECT_EQ(evidence.status, c.status) << c.name;
        EXPECT_EQ(evidence.profile, c.profile) << c.name;
        EXPECT_EQ(evidence.passed(), c.passed) << c.name;
        EXPECT_EQ(evidence.statement(), c.statement) << c.name;
    }
}

TEST(PDFAEvidence, NamesPlainPdfAWithoutAClaim) {
    PDFAEvidence evidence =
        PDFAEvidence::create(std::nullopt, std::nullopt, documentHash, std::nullopt,
                             std::string(ValidatorIdentity::noneRan));
    evidence.status = "error";
    EXPECT_EQ(evidence.statement(),
              "The PDF/A check against PDF/A could not finish. No PDF/A result is recorded.");
    EXPECT_EQ(evidence.validator, "No validator ran");
}

TEST(PDFAEvidence, ListsAtMostOneHundredRules) {
    const PDFAClaim a2b = claim("PDF/A-2b", "2b");
    const PDFAEvidence evidence =
        PDFAEvidence::create(a2b, a2b, documentHash, result("fail", 250), validator);
    EXPECT_EQ(evidence.failedRules, 250);
    ASSERT_EQ(evidence.rules.size(), PDFAEvidence::maximumRulesListed);
    EXPECT_EQ(evidence.rules.front(), (PDFAEvidence::Rule{"6.2.0", "Rule 0"}));
    EXPECT_EQ(evidence.rules.back(), (PDFAEvidence::Rule{"6.2.99", "Rule 99"}));
    EXPECT_NE(evidence.statement().find("reports 250 failed rules"), std::string::npos);
}

TEST(PDFAEvidence, RoundTripsAndRefusesMissingRequiredKeys) {
    const std::string full =
        R"({"outputSHA256":"h","sourceClaim":{"part":2,"conformance":"a","flavour":"2a",)"
        R"("label":"PDF/A-2a","supported":true},"outputClaim":{"label":"PDF/A","supported":)"
        R"(false},"profile":"PDF/A-2a","status":"fail","failedRules":1,)"
        R"("rules":[{"clause":"6.2.1","description":"d"}],"validator":"v"})";
    test::expectRoundTrip<PDFAEvidence>(full);
    const std::string minimal =
        R"({"outputSHA256":"h","status":"unsupported","failedRules":0,"rules":[],"validator":"v"})";
    test::expectRoundTrip<PDFAEvidence>(minimal);
    for (const char* key : {"outputSHA256", "status", "failedRules", "rules", "validator"}) {
        json::Value document = json::parse(minimal);
        document.erase(key);
        test::expectFailsAtPath<PDFAEvidence>({key, document.dump(), key});
    }
}

} // namespace
} // namespace pelorin
