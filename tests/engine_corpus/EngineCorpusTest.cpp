#include "tests/engine_corpus/CorpusFiles.h"

#include "core/base/Hashing.h"
#include "core/bridge/EngineResponse.h"
#include "core/model/PDFInspection.h"
#include "engine/EngineOperations.h"
#include "engine/EngineProtocol.h"
#include "engine/inspect/InspectionWorkers.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

class EngineCorpus : public ::testing::TestWithParam<fs::path> {
protected:
    void SetUp() override { fs::copy_file(GetParam(), folder / "source.pdf"); }

    std::string name() const { return GetParam().filename().string(); }

    const test::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
};

// The reply of the operation in this process with `workers` threads collecting pages.
std::string answerWith(std::size_t workers, const std::string& request, const fs::path& folder) {
    setenv(engine::InspectionWorkers::variable, std::to_string(workers).c_str(), 1);
    auto reply = engine::answer(request, engine::operations(), folder);
    unsetenv(engine::InspectionWorkers::variable);
    return reply;
}

// The file inspects without a crash with eight threads collecting its pages, in this process
// (whose engine code is built with the sanitizers as the staged program's is; the staged program
// itself answers in the operation tests, and the damaged sweep runs it on corpus files), with a
// reply the application decodes strictly: an inspection of exactly these bytes, or a sentence that
// names no file; a file that passes its conformance test is not called damaged. Runs with one
// thread and (for a document of several pages, as threads never outnumber pages) with two agree
// byte for byte.
TEST_P(EngineCorpus, InspectsTheSameWayOnAnyNumberOfThreads) {
    const std::string request = R"({"operation":"inspect"})";
    const std::string first = answerWith(8, request, folder);
    auto reply = EngineResponse<PDFInspection>::decode(byteView(first));
    const bool severalPages = reply.ok && reply.result && reply.result->pageCount > 1;
    if (reply.ok) {
        ASSERT_TRUE(reply.result);
        std::ifstream file(GetParam(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(reply.result->sha256, sha256(bytes));
        EXPECT_EQ(reply.result->checks.size(), 20u);
        EXPECT_GE(reply.result->pageCount, 1);
        // A file that passes its conformance test is sound: nothing in it is called damaged.
        if (name().find("-pass-") != std::string::npos) {
            for (const auto& barrier : reply.result->repairBarriers) {
                EXPECT_EQ(barrier.find("damaged"), std::string::npos) << barrier;
            }
        }
    } else {
        const auto sentence = reply.error.value_or("");
        EXPECT_TRUE(sentence.ends_with(".")) << sentence;
        EXPECT_EQ(sentence.find(name()), std::string::npos) << sentence;
        EXPECT_EQ(sentence.find('/'), std::string::npos) << sentence;
    }
    EXPECT_EQ(first, answerWith(1, request, folder));
    if (severalPages) {
        EXPECT_EQ(first, answerWith(2, request, folder));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EngineCorpus, ::testing::ValuesIn(test::corpusFiles()),
                         test::corpusCaseName);

} // namespace
} // namespace pelorin
