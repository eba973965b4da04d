#include "tests/engine_corpus/CorpusFiles.h"

#include "core/base/Hashing.h"
#include "core/bridge/EngineResponse.h"
#include "core/checks/AdvisoryFacts.h"
#include "core/json/JsonText.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/ReviewRegions.h"
#include "core/structure/TaggingProposal.h"
#include "engine/EngineOperations.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// The page count qpdf reads, or 0 for a file it cannot open.
std::size_t pageCount(const fs::path& file) {
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processFile(file.string().c_str());
        return document.getAllPages().size();
    } catch (const std::exception&) {
        return 0;
    }
}

class OperationsCorpus : public ::testing::TestWithParam<fs::path> {
protected:
    void SetUp() override {
        fs::copy_file(GetParam(), folder / "source.pdf");
        std::ifstream file(GetParam(), std::ios::binary);
        identity = sha256(Bytes(std::istreambuf_iterator<char>(file), {}));
    }

    // The reply decodes strictly as `Result`: a result, or a sentence that names no file.
    template <class Result> EngineResponse<Result> reply(const std::string& request) {
        fs::remove(folder / "candidate.pdf");
        const auto output = engine::answer(request, engine::operations(), folder);
        auto reply = EngineResponse<Result>::decode(byteView(output));
        if (!reply.ok) {
            const auto sentence = reply.error.value_or("");
            EXPECT_TRUE(sentence.ends_with(".")) << sentence;
            EXPECT_EQ(sentence.find(GetParam().filename().string()), std::string::npos);
            EXPECT_FALSE(fs::exists(folder / "candidate.pdf")) << sentence;
        }
        return reply;
    }

    template <class Result> std::optional<Result> answer(const std::string& request) {
        return reply<Result>(request).result;
    }

    std::string copyRequest(const std::string& operation, const std::string& more = "") const {
        return R"({"operation":")" + operation + R"(","source_sha256":")" + identity + "\"" + more +
               "}";
    }

    static constexpr std::string_view barredContent =
        " content that could not be decoded, which stays neither tagged nor marked as decoration.";

    // A proposal for an untagged document is a plan that the repair of the same bytes accepts
    // unchanged; a repair may still be refused for what the document is (damaged, encrypted,
    // signed), never for the plan's marks.
    void repairWithProposal(const TaggingProposal& proposal) {
        auto edits = PDFEdits::make("Proposed tags", "en", {});
        edits.structure = proposal.items;
        edits.structureTabOrder = true;
        auto request = json::parse(copyRequest("repair"));
        request["edits"] = json::parse(json::encode(edits.toJson()));
        fs::remove(folder / "candidate.pdf");
        const auto output = engine::answer(json::encode(request), engine::operations(), folder);
        const auto reply = EngineResponse<PDFInspection>::decode(byteView(output));
        const auto sentence = reply.error.value_or("");
        for (const char* refusal : {"cannot be marked separately", "does not have"}) {
            EXPECT_EQ(sentence.find(refusal), std::string::npos) << sentence;
        }
        EXPECT_EQ(reply.ok, fs::exists(folder / "candidate.pdf")) << sentence;
        if (reply.result) {
            // Every piece of content is tagged or an artifact, but for content that could not be
            // decoded, which the tags check names alone, and the headings are in order.
            for (const std::string check : {"tags", "headings"}) {
                const auto found = std::ranges::find(reply.result->checks, check, &Finding::id);
                ASSERT_NE(found, reply.result->checks.end());
                const auto& detail = found->detail;
                const bool onlyBarred =
                    detail.ends_with(barredContent) && detail.find('.') == detail.size() - 1;
                EXPECT_TRUE(found->status != "fail" || onlyBarred) << check << ": " << detail;
            }
        }
    }

    const test::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    std::string identity;
};

// Every operation that reads or copies a document answers for every file without a crash (the
// ci preset runs this under AddressSanitizer and UndefinedBehaviorSanitizer). Tags are proposed
// for every file whose content the inspection offers for a new structure (the engine answers
// only with a proposal the application accepts), and are repaired unchanged; a file refused a
// proposal is one the inspection gives that reason for. The searchable copy merges the file with
// itself as its layer; the page copy reverses the pages and turns them.
TEST_P(OperationsCorpus, AnswersEveryOperation) {
    answer<ReviewRegions>(R"({"operation":"image_regions"})");
    answer<AdvisoryFacts>(R"({"operation":"advisory_facts"})");
    const auto proposed = reply<TaggingProposal>(R"({"operation":"propose_tags"})");
    if (proposed.result) {
        repairWithProposal(*proposed.result);
    } else if (const auto inspection = answer<PDFInspection>(R"({"operation":"inspect"})")) {
        EXPECT_FALSE(inspection->authoringReason.value_or("").empty())
            << proposed.error.value_or("");
        EXPECT_EQ(proposed.error, inspection->authoringReason);
    }

    fs::copy_file(folder / "source.pdf", folder / "ocr-layer.pdf");
    if (const auto copy = answer<PDFInspection>(copyRequest("searchable_copy"))) {
        EXPECT_EQ(copy->pageCount, static_cast<std::int64_t>(pageCount(GetParam())));
    }

    const auto pages = pageCount(GetParam());
    std::string plan;
    for (auto page = pages; page >= 1 && pages - page < 50; --page) {
        plan += (plan.empty() ? "" : ",") + std::string(R"({"source":)") + std::to_string(page) +
                R"(,"rotate":90})";
    }
    if (!plan.empty()) {
        answer<PDFInspection>(copyRequest("page_copy", R"(,"pages":[)" + plan + "]"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OperationsCorpus, ::testing::ValuesIn(test::corpusFiles()),
                         test::corpusCaseName);

} // namespace
} // namespace pelorin
