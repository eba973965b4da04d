// The PDF/A conformance test files of the shared corpus, one folder per flavour: every file whose
// clause this validator checks in full gets the verdict its name gives.

#include "tests/engine_corpus/CorpusFiles.h"
#include "tests/validator/SameOnAnyThreads.h"
#include "tests/validator/TestFileName.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"
#include "validator/rules/PdfaRuleSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace pelorin::validator {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> suiteFiles() {
    std::vector<fs::path> files;
    for (const fs::path& file : test::corpusFiles()) {
        if (file.parent_path().parent_path().filename() == "pdfa-suite") {
            files.push_back(file);
        }
    }
    return files;
}

// "PDF_A-2b" → "2b".
Flavour flavourOf(const fs::path& file) {
    const std::string folder = file.parent_path().filename().string();
    std::string code = folder.substr(folder.rfind('-') + 1);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return *Flavour::parse(code);
}

// Suite files named by a clause under which the flavour's public set states no rule: the set
// states the requirement under another clause ("<flavour> <clause>" to the set's clause), or has
// no machine check for it (an empty text).
const std::map<std::string, std::string> setClauses = {
    {"1b 6.1.5", "6.7.3"},     // document information and XMP metadata agree
    {"1b 6.2.3.4", "6.2.3.3"}, // alternate colour spaces of DeviceN and Separation
    {"1b 6.7.2", "6.7.9"},     // XMP properties of the predefined schemas
    {"2b 6.2.4.5", "6.2.4.3"}, // base colour spaces of Indexed
    {"2b 6.2.8.1", "6.2.8"},   // image dictionaries
    {"2b 6.2.9.1", "6.2.9"},   // form XObjects
    {"2b 6.2.9.3", "6.2.9"},   // PostScript XObjects
    {"4 6.2.4.5", "6.2.4.3"},  // base colour spaces of Indexed
    {"2b 6.1.5", ""},          // document information: no PDF/A-2 requirement to check
    {"2b 6.6.6", ""},          // xmpMM:History: no PDF/A-2 rule
    {"4 6.7.5", ""},           // xmpMM:History: no PDF/A-4 rule
    {"4e 6.2.4.1", ""},        // colour in 3D annotations: no PDF/A-4e rule
};

// Files whose failure the set states under another clause than the one that names the file:
// a device blending colour space that disagrees with the output intent, and the device
// alternate space of a Separation or DeviceN space, are uses of that device space, which the
// device colour rules check; an unknown rendering intent is checked with every other rendering
// intent; a stream's Length, a name's UTF-8, a widget's additional actions, a 3D stream's Subtype
// and an undeclared XMP property are checked under the clauses that state them. No rule of the
// sets judges the /S of an output intent: a file whose only output intent, of the document or of
// the page, is a PDF/X one has no PDF/A output intent, so its device colours fail their rules.
const std::map<std::string, std::string> fileClauses = {
    {"PDF_A-2b/6-2-2-t02-fail-a.pdf", "6.2.6"},
    {"PDF_A-4/6-2-2-t04-fail-a.pdf", "6.1.6.1"},
    {"PDF_A-4/6-2-2-t04-fail-b.pdf", "6.1.7"},
    {"PDF_A-2b/6-5-2-t01-fail-a.pdf", "6.4.1"},
    {"PDF_A-4e/6-3-1-t01-fail-a.pdf", "6.1.6.1"},
    {"PDF_A-2b/6-6-2-3-2-t01-fail-a.pdf", "6.6.2.3.1"},
    {"PDF_A-1b/6-2-8-t03-fail-a.pdf", "6.2.9"},
    {"PDF_A-2b/6-2-5-t05-fail-a.pdf", "6.2.6"},
    {"PDF_A-2b/6-2-10-t01-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-10-t03-fail-h.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-10-t04-fail-h.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-10-t05-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-10-t05-fail-h.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-10-t06-fail-f.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-10-t06-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-10-t07-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t01-fail-f.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t01-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t03-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t03-fail-h.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t04-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t04-fail-h.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t05-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t06-fail-f.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t07-fail-f.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-9-t07-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-4-4-t01-fail-a.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-4-4-t01-fail-b.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-4-4-t01-fail-d.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-4-4-t01-fail-e.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-4-4-t01-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-2b/6-2-4-4-t01-fail-h.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-4-4-t01-fail-a.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-4-4-t01-fail-c.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-4-4-t01-fail-d.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-4-4-t01-fail-f.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-4-4-t01-fail-g.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-4-4-t01-fail-i.pdf", "6.2.4.2"},
    {"PDF_A-4/6-2-4-4-t01-fail-j.pdf", "6.2.4.2"},
    {"PDF_A-2b/6-2-3-t01-fail-a.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-3-t01-fail-a.pdf", "6.2.4.3"},
    {"PDF_A-4/6-2-3-t05-fail-a.pdf", "6.2.4.3"},
};

class PdfaSuite : public testing::TestWithParam<fs::path> {};

// A fail file fails a rule of its clause; a pass file fails none. Files whose clause has rules
// without a check yet are skipped: the rule-set coverage test lists those rules.
TEST_P(PdfaSuite, VerdictOnTheTestedClauseMatchesTheFileName) {
    const fs::path& path = GetParam();
    const std::string file = path.filename().string();
    const std::optional<TestName> name = parseTestName(file);
    ASSERT_TRUE(name) << file;
    std::string clause = name->clause;
    std::replace(clause.begin(), clause.end(), '-', '.');
    const Flavour flavour = flavourOf(path);
    if (auto moved = setClauses.find(flavour.code + " " + clause); moved != setClauses.end()) {
        if (moved->second.empty()) {
            GTEST_SKIP() << "the " << flavour.code << " set has no rule for clause " << clause;
        }
        clause = moved->second;
    }
    const std::string listed = path.parent_path().filename().string() + "/" + file;
    if (auto moved = fileClauses.find(listed); moved != fileClauses.end()) {
        clause = moved->second;
    }
    const std::size_t published = PdfaRuleSet::size(flavour, clause);
    ASSERT_GT(published, 0u) << file << ": the " << flavour.code << " set has no clause " << clause;
    const RuleTable checked = PdfaRuleSet::implemented(flavour);
    const auto checkedInClause = static_cast<std::size_t>(std::count_if(
        checked.begin(), checked.end(), [&](const Rule& rule) { return rule.clause == clause; }));
    if (checkedInClause < published) {
        GTEST_SKIP() << clause << ": " << checkedInClause << " of " << published
                     << " rules checked";
    }
    const ValidationReport report = validatedOnAnyThreads(path, flavour);
    std::string failed;
    for (const RuleResult& result : report.results) {
        if (result.rule->clause == clause && result.outcome.failed() > 0) {
            failed += " " + std::to_string(result.rule->testNumber) + ": " +
                      result.outcome.failures()[0].detail;
        }
    }
    const bool verdictMatches = failed.empty() != name->expectFailure;
    EXPECT_TRUE(verdictMatches) << file
                                << (failed.empty() ? ": no rule of the clause failed"
                                                   : ": failed" + failed);
}

INSTANTIATE_TEST_SUITE_P(Files, PdfaSuite, testing::ValuesIn(suiteFiles()), test::corpusCaseName);

} // namespace
} // namespace pelorin::validator
