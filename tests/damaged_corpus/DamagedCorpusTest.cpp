#include "tests/engine/CaseName.h"
#include "tests/engine_corpus/CorpusFiles.h"
#include "tests/support/BitFlips.h"
#include "tests/support/TemporaryFolder.h"

#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/bridge/ValidatorCommand.h"
#include "core/bridge/WorkerRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// Every `stride`-th file of the corpus, in `variants` damaged copies of `flips` flipped bits
// each: sized so that the sanitized programs get through the sweep within a few minutes on two
// cores.
constexpr std::size_t stride = 16;
constexpr int variants = 2;
constexpr int flips = 20;
// Each program must end within this many seconds on a damaged copy.
constexpr double timeLimit = 30;

struct DamagedFile {
    fs::path source;
    std::string name; // the path below the corpus folder, which seeds the damage
    int variant = 0;
};

// A failing case names its file and copy.
void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name << ", copy " << file.variant;
}

std::vector<DamagedFile> damagedFiles() {
    std::vector<DamagedFile> files;
    const std::vector<fs::path> corpus = test::corpusFiles();
    for (std::size_t index = 0; index < corpus.size(); index += stride) {
        const std::string name = corpus[index].lexically_relative(test::corpusFolder()).string();
        for (int variant = 0; variant < variants; ++variant) {
            files.push_back({corpus[index], name, variant});
        }
    }
    return files;
}

std::string damagedCaseName(const ::testing::TestParamInfo<DamagedFile>& file) {
    return test::caseName(file.param.name + "_" + std::to_string(file.param.variant));
}

// The flavour a corpus file is checked against: that of the conformance suite it comes from.
std::string flavourOf(const std::string& name) {
    if (name.starts_with("pdfua2/")) {
        return "ua2";
    }
    const std::size_t suite = name.find("PDF_A-");
    if (suite == std::string::npos) {
        return "ua1";
    }
    std::string flavour = name.substr(suite + 6, 2);
    if (flavour.size() == 2 && !std::isalpha(static_cast<unsigned char>(flavour[1]))) {
        flavour.resize(1);
    }
    for (char& c : flavour) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return flavour;
}

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class DamagedCorpus : public ::testing::TestWithParam<DamagedFile> {
protected:
    void SetUp() override {
        const DamagedFile& file = GetParam();
        const std::string damaged = test::flipBits(
            readText(file.source),
            test::seedOf(file.name, static_cast<std::uint64_t>(file.variant)), flips);
        for (const char* copy : {"source.pdf", "candidate.pdf"}) {
            std::ofstream(folder / copy, std::ios::binary) << damaged;
        }
    }

    // A run of `program` in the folder under the time limit, as the application starts it.
    WorkerRun runOf(const fs::path& program) const {
        WorkerRun run;
        run.executable = program;
        run.directory = folder;
        run.timeout = timeLimit;
        run.maximumOutput = std::uint64_t{1} << 26;
        return run;
    }

    // A run that is stopped (by the limit or a crash) or whose standard error carries a
    // sanitizer's report fails the test.
    void expectEndsInTime(const char* what, const WorkerRun& run) {
        CancellationFlag never;
        const auto start = std::chrono::steady_clock::now();
        try {
            run.run(never);
        } catch (const LocalError&) {
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            ADD_FAILURE() << what << " stopped after " << took.count() << " s";
        }
        const std::string errors = readText(folder / WorkerRun::errorName);
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << what << ": " << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << what << ": " << errors;
    }

    const test::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
};

// A damaged copy of a corpus file is inspected by the engine and checked by the validator, each
// within the time limit and without a crash; what either says about it does not matter here.
TEST_P(DamagedCorpus, InspectsAndValidatesInTime) {
    const fs::path resources = test::stageFolder() / "lib/pelorin/resources";
    WorkerRun engine = runOf(resources / "pdf-engine/pdf-engine");
    const std::string request = R"({"operation":"inspect"})";
    engine.input = Bytes(request.begin(), request.end());
    engine.outputName = "response.json";
    engine.acceptedExitCodes = {0};
    expectEndsInTime("The engine", engine);

    const std::optional<ValidatorCommand> command = ValidatorCommand::find(resources);
    ASSERT_TRUE(command);
    WorkerRun validator = runOf(command->executable);
    validator.arguments = command->arguments(flavourOf(GetParam().name), 0, folder);
    validator.outputName = "report.xml";
    validator.acceptedExitCodes = {0, 1, 2};
    expectEndsInTime("The validator", validator);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedCorpus, ::testing::ValuesIn(damagedFiles()),
                         damagedCaseName);

} // namespace
} // namespace pelorin
