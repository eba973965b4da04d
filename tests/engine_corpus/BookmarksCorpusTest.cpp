#include "tests/engine_corpus/CorpusFiles.h"

#include "core/base/Bytes.h"
#include "core/model/PDFInspection.h"
#include "engine/inspect/InspectOperation.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

// "<obj> <gen>" of an indirect object.
std::string idOf(QPDFObjectHandle object) {
    return std::to_string(object.getObjectID()) + " " + std::to_string(object.getGeneration());
}

// The bookmarks, by id, that the validator finds leading to no structure destination (ISO
// 14289-2, 8.8): an outline item whose /Dest fails, or whose go-to action fails. Items written
// as direct objects or with a direct action, which its report cannot name, are left out, and
// so are the failures of links and of the catalog's /OpenAction.
std::set<std::string> failingInTheValidator(const fs::path& file, std::set<std::string>& unnamed) {
    const auto report =
        validator::Validator::validateFile(file.string(), *validator::Flavour::parse("ua2"));
    std::set<std::string> failed;
    for (const auto& result : report.results) {
        if (std::string_view(result.rule->clause) == "8.8") {
            for (const auto& failure : result.outcome.failures()) {
                failed.insert(failure.context);
            }
        }
    }
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(file.string().c_str());
    std::set<std::string> bookmarks;
    std::set<QPDFObjGen> seen;
    std::vector<QPDFObjectHandle> pending{pdf.getRoot().getKey("/Outlines").getKey("/First")};
    while (!pending.empty()) {
        QPDFObjectHandle item = pending.back();
        pending.pop_back();
        if (!item.isDictionary() || (item.isIndirect() && !seen.insert(item.getObjGen()).second)) {
            continue;
        }
        pending.push_back(item.getKey("/Next"));
        pending.push_back(item.getKey("/First"));
        // A direct item (a malformed outline) has no object number to name; its followers do.
        if (!item.isIndirect()) {
            continue;
        }
        QPDFObjectHandle action = item.getKey("/A");
        if (action.isDictionary() && !action.isIndirect()) {
            unnamed.insert(idOf(item));
            continue;
        }
        const bool fails =
            failed.count("root/document[0]/outlines(" + idOf(item) + " obj PDOutline)") > 0 ||
            (action.isIndirect() &&
             failed.count("root/document[0]/object(" + idOf(action) + " obj PDAction)") > 0);
        if (fails) {
            bookmarks.insert(idOf(item));
        }
    }
    return bookmarks;
}

class BookmarksCorpus : public ::testing::TestWithParam<fs::path> {};

// The engine's bookmarks check finds a bookmark that leads to a page but not to a tag exactly
// where the independent validator finds a destination that is not a structure destination
// (ISO 14289-2, 8.8), bookmark by bookmark.
TEST_P(BookmarksCorpus, TheBookmarksCheckAgreesWithTheValidator) {
    std::ifstream file(GetParam(), std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(file), {}};
    const auto inspection = engine::InspectOperation::inspect(SharedBytes(bytes));
    const auto check = std::ranges::find(inspection.checks, "navigation", &Finding::id);
    ASSERT_NE(check, inspection.checks.end());
    ASSERT_TRUE(inspection.outline);

    std::set<std::string> unnamed;
    const std::set<std::string> independent = failingInTheValidator(GetParam(), unnamed);
    std::set<std::string> local;
    for (const OutlineEntry& entry : *inspection.outline) {
        if (entry.page && !entry.element && !entry.id.starts_with("@") &&
            unnamed.count(entry.id) == 0) {
            local.insert(entry.id);
        }
    }
    EXPECT_EQ(local, independent) << check->detail;
    EXPECT_EQ(!local.empty(), check->detail.find("not to a tag") != std::string::npos)
        << check->detail;
}

INSTANTIATE_TEST_SUITE_P(Files, BookmarksCorpus, ::testing::ValuesIn(pdfua2Files()),
                         test::corpusCaseName);

} // namespace
} // namespace pelorin
