#include "tests/engine_corpus/CorpusFiles.h"

#include "core/base/Bytes.h"
#include "core/model/PDFInspection.h"
#include "engine/inspect/InspectOperation.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// The PDF/UA-2 conformance files: PDF 2.0 documents with bookmarks, validated against PDF/UA-2.
std::vector<fs::path> pdfua2Files() {
    std::vector<fs::path> files;
    for (const auto& file : test::corpusFiles()) {
        if (file.parent_path().filename() == "pdfua2") {
            files.push_back(file);
        }
    }
    return files;
}

class BookmarksCorpus : public ::testing::TestWithParam<fs::path> {};

// The engine's bookmarks check finds a bookmark that leads to a page but not to a tag exactly
// where the independent validator finds a destination that is not a structure destination
// (ISO 14289-2, 8.8).
TEST_P(BookmarksCorpus, TheBookmarksCheckAgreesWithTheValidator) {
    std::ifstream file(GetParam(), std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(file), {}};
    const auto inspection = engine::InspectOperation::inspect(SharedBytes(bytes));
    const auto check = std::ranges::find(inspection.checks, "navigation", &Finding::id);
    ASSERT_NE(check, inspection.checks.end());
    const bool local = check->detail.find("not to a tag") != std::string::npos;

    const auto report =
        validator::Validator::validateFile(GetParam().string(), *validator::Flavour::parse("ua2"));
    const bool independent = std::ranges::any_of(report.results, [](const auto& result) {
        return std::string_view(result.rule->clause) == "8.8" && result.outcome.failed() > 0;
    });
    EXPECT_EQ(local, independent) << check->detail;
}

INSTANTIATE_TEST_SUITE_P(Files, BookmarksCorpus, ::testing::ValuesIn(pdfua2Files()),
                         test::corpusCaseName);

} // namespace
} // namespace pelorin
