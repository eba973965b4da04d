#include "tests/support/TestPaths.h"
#include "tests/validator/SameOnAnyThreads.h"
#include "tests/validator/TestFileName.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace pelorin::validator {
namespace {

namespace fs = std::filesystem;

struct CorpusFile {
    fs::path path;
    std::string name() const {
        std::string text = path.stem().string();
        for (char& c : text) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return text;
    }
};

std::vector<CorpusFile> filesIn(const std::string& folder) {
    std::vector<CorpusFile> files;
    fs::path directory = test::corpusFolder() / folder;
    if (fs::is_directory(directory)) {
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (entry.path().extension() == ".pdf") {
                files.push_back({entry.path()});
            }
        }
    }
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    return files;
}

// Files whose tested rule this validator cannot judge yet, with the reason.
const std::set<std::string> knownMisses = {};

// Files whose name gives the number their rule had before the public rule set split it: the
// requirement they test is now its own rule.
const std::map<std::string, TestName> renumbered = {
    {"7.2-t03-fail-b.pdf", {"7.2", 39, true}},    // one Caption in a Table
    {"7.2-t03-fail-c.pdf", {"7.2", 16, true}},    // Table Caption first or last
    {"7.2-t19-fail-a.pdf", {"7.2", 40, true}},    // L Caption first
    {"7.2-t19-fail-c.pdf", {"7.2", 40, true}},    // L Caption first
    {"7.2-t27-fail-a.pdf", {"7.2", 28, true}},    // TOC Caption first
    {"7.2-t27-fail-b.pdf", {"7.2", 28, true}},    // TOC Caption first
    {"7.18.7-t01-fail-a.pdf", {"7.11", 1, true}}, // F and UF of an attached file
    {"7.18.7-t01-fail-b.pdf", {"7.11", 1, true}}, {"7.18.7-t01-fail-c.pdf", {"7.11", 1, true}},
    {"7.18.7-t01-fail-d.pdf", {"7.11", 1, true}}, {"7.18.7-t01-pass-a.pdf", {"7.11", 1, false}},
};

// PDF/UA-2 files whose tested rule has no check yet, or that this validator cannot judge yet.
const std::set<std::string> pdfUA2NotImplemented = {};

// Every failure message of the report names its values: no "%1" to "%9" place is left unfilled
// by its check.
void expectMessagesFilledIn(const ValidationReport& report, const std::string& file) {
    for (const RuleResult& result : report.results) {
        for (const Finding& failure : result.outcome.failures()) {
            const std::string& text = failure.detail;
            for (std::size_t at = text.find('%'); at != std::string::npos;
                 at = text.find('%', at + 1)) {
                EXPECT_FALSE(at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
                    << file << " " << result.rule->clause << "-" << result.rule->testNumber << ": "
                    << text;
            }
        }
    }
}

// <clause>-t<NN>-<pass|fail>-<x>.pdf: the verdict of `flavour` on rule (clause, NN) must match
// the name.
void expectVerdictOfItsName(const fs::path& path, const char* flavour) {
    std::string file = path.filename().string();
    std::optional<TestName> name = parseTestName(file);
    ASSERT_TRUE(name) << file;
    if (auto moved = renumbered.find(file); moved != renumbered.end()) {
        name = moved->second;
    }
    ValidationReport report = validatedOnAnyThreads(path, *Flavour::parse(flavour));
    const RuleResult* tested = nullptr;
    for (const RuleResult& result : report.results) {
        if (result.rule->clause == name->clause && result.rule->testNumber == name->test) {
            tested = &result;
        }
    }
    expectMessagesFilledIn(report, file);
    ASSERT_NE(tested, nullptr) << "no rule " << name->clause << "-" << name->test;
    EXPECT_EQ(tested->outcome.failed() > 0, name->expectFailure)
        << file << ": " << tested->outcome.failed() << " failed checks, first: "
        << (tested->outcome.failures().empty() ? std::string("none")
                                               : tested->outcome.failures()[0].detail);
}

class PdfUA1Corpus : public testing::TestWithParam<CorpusFile> {};

TEST_P(PdfUA1Corpus, VerdictOnTheTestedRuleMatchesTheFileName) {
    if (knownMisses.count(GetParam().path.filename().string()) > 0) {
        GTEST_SKIP() << "known miss, see knownMisses";
    }
    expectVerdictOfItsName(GetParam().path, "ua1");
}

INSTANTIATE_TEST_SUITE_P(Files, PdfUA1Corpus, testing::ValuesIn(filesIn("pdfua1")),
                         [](const auto& parameter) { return parameter.param.name(); });

class PdfUA2Corpus : public testing::TestWithParam<CorpusFile> {};

TEST_P(PdfUA2Corpus, VerdictOnTheTestedRuleMatchesTheFileName) {
    if (pdfUA2NotImplemented.count(GetParam().path.filename().string()) > 0) {
        GTEST_SKIP() << "not judged yet, see pdfUA2NotImplemented";
    }
    expectVerdictOfItsName(GetParam().path, "ua2");
}

INSTANTIATE_TEST_SUITE_P(Files, PdfUA2Corpus, testing::ValuesIn(filesIn("pdfua2")),
                         [](const auto& parameter) { return parameter.param.name(); });

class PdfACorpus : public testing::TestWithParam<CorpusFile> {};

// "PDF_A-2b_… .pdf" claims and passes PDF/A-2B: it passes the 2b rules.
TEST_P(PdfACorpus, PassesTheRulesOfItsFlavour) {
    std::string file = GetParam().path.filename().string();
    const std::string prefix = "PDF_A-";
    const auto end = file.find('_', prefix.size());
    ASSERT_TRUE(file.starts_with(prefix) && end != std::string::npos) << file;
    const auto flavour = Flavour::parse(file.substr(prefix.size(), end - prefix.size()));
    ASSERT_TRUE(flavour) << file;
    ValidationReport report = validatedOnAnyThreads(GetParam().path, *flavour);
    expectMessagesFilledIn(report, file);
    for (const RuleResult& result : report.results) {
        EXPECT_EQ(result.outcome.failed(), 0u)
            << file << " fails " << result.rule->clause << "-" << result.rule->testNumber;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PdfACorpus, testing::ValuesIn(filesIn("pdfa")),
                         [](const auto& parameter) { return parameter.param.name(); });

TEST(ValidatorCorpus, CorpusIsPresent) {
    EXPECT_GT(filesIn("pdfua1").size(), 100u);
    EXPECT_GT(filesIn("pdfua2").size(), 80u);
    EXPECT_GT(filesIn("pdfa").size(), 5u);
}

} // namespace
} // namespace pelorin::validator
