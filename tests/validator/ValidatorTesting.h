#pragma once

#include "validator/Flavour.h"
#include "validator/Validator.h"

#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

namespace pelorin::validator {

// The report of `flavour` on the PDF `bytes`, checked from a file as the program does.
inline ValidationReport validated(const Bytes& bytes, const std::string& flavour) {
    // One file per test process: CTest runs the cases in parallel.
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) /
                                       ("validator-test-" + std::to_string(getpid()) + ".pdf");
    test::PdfFixture::write(bytes, path);
    return Validator::validateFile(path.string(), *Flavour::parse(flavour));
}

// A new indirect stream of dictionary `dictionary` (PDF syntax) holding `data`.
inline QPDFObjectHandle newStream(QPDF& pdf, const std::string& dictionary,
                                  const std::string& data) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, data);
    for (auto& [key, value] : QPDFObjectHandle::parse(dictionary).getDictAsMap()) {
        stream.getDict().replaceKey(key, value);
    }
    return pdf.makeIndirectObject(stream);
}

// The rules of the report with a failed check, as "clause-test".
inline std::set<std::string> failedRules(const ValidationReport& report) {
    std::set<std::string> failed;
    for (const RuleResult& result : report.results) {
        if (result.outcome.failed() > 0) {
            failed.insert(std::string(result.rule->clause) + "-" +
                          std::to_string(result.rule->testNumber));
        }
    }
    return failed;
}

// An ICC profile header (ICC.1, 7.2) with no tags, of `major` version, device class and colour
// space, which Little CMS opens.
inline std::string iccHeader(char major, std::string_view deviceClass = "mntr",
                             std::string_view space = "RGB ") {
    std::string profile(132, '\0');
    profile[3] = static_cast<char>(132);
    profile[8] = major;
    profile.replace(12, 4, deviceClass);
    profile.replace(16, 4, space);
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    return profile;
}

// The result of the rule (clause, test) in the report; throws when the profile has no such rule.
inline const RuleResult& resultOf(const ValidationReport& report, std::string_view clause,
                                  int test) {
    for (const RuleResult& result : report.results) {
        if (result.rule->clause == clause && result.rule->testNumber == test) {
            return result;
        }
    }
    throw std::logic_error("no rule " + std::string(clause) + "-" + std::to_string(test));
}

} // namespace pelorin::validator
