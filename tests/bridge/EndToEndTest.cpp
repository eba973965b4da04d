// The bridge with the real staged engine and validator programs on a real PDF.

#include "core/bridge/LocalEngine.h"

#include "core/base/Hashing.h"
#include "core/evidence/ValidatorIdentity.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/PageLayerServices.h"
#include "core/project/LocalProject.h"
#include "core/storage/ProjectRepository.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/bridge/WorkerRun.h"

#include "tests/bridge/ScriptedResources.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

namespace pelorin {
namespace {

// A file that cannot be opened gives empty bytes instead of an error, which is why callers assert
// that the result is not empty.
Bytes corpusFile(const std::string& name) {
    std::ifstream file(test::corpusFolder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The bridge over the staged programs, with the page layer's appearance comparison and
// contrast measurement.
LocalEngine stagedEngine(const test::ScriptedResources& temporary) {
    // The programs come from the stage folder, but jobs run in the temporary one, so a test can
    // look there for folders left behind.
    return LocalEngine(test::stageFolder() / "lib/pelorin/resources", temporary.jobs(),
                       PageLayerServices::engineServices());
}

TEST(EndToEndTest, InspectsAndValidatesARealDocumentWithoutEdits) {
    const test::ScriptedResources temporary;
    const LocalEngine engine = stagedEngine(temporary);
    const Bytes pdf = corpusFile("pdfua1/7.1-t03-pass-a.pdf");
    ASSERT_FALSE(pdf.empty());

    CancellationFlag flag;
    PDFInspection inspection = engine.inspect(pdf, flag);
    EXPECT_EQ(inspection.sha256, sha256(pdf));
    EXPECT_GT(inspection.pageCount, 0);

    // The project carries no edits, so preparing it must hand back the source unchanged: same
    // size, same digest, and a comparison that finds every page identical.
    const LocalProject project = LocalProject::make("document.pdf", SharedBytes(pdf), inspection);
    const auto [candidate, evidence] = engine.prepare(project, flag);
    EXPECT_EQ(candidate.view().size(), pdf.size());
    EXPECT_EQ(evidence.outputSHA256, sha256(pdf));
    EXPECT_EQ(evidence.executionStatus, "complete") << evidence.executionMessage.value_or("");
    // The machine result, the comparison and the contrast are optional. Each is asserted before
    // its fields are read, since a failed step would leave it empty.
    ASSERT_TRUE(evidence.machine);
    EXPECT_TRUE(evidence.rawXML);
    EXPECT_EQ(evidence.validatorName(), ValidatorIdentity::nameAndVersion);
    ASSERT_TRUE(evidence.appearanceComparison);
    EXPECT_EQ(evidence.appearanceComparison->status, "identical");
    EXPECT_EQ(evidence.appearanceComparison->pages.size(),
              static_cast<std::size_t>(inspection.pageCount));
    ASSERT_TRUE(evidence.contrast);
    EXPECT_EQ(evidence.contrast->status, "measured") << evidence.contrast->detail;
    EXPECT_TRUE(temporary.jobFolders().empty());
}

// The application's path for a densely tagged document: the engine's reply through the bridge,
// decoded, kept in a project that is saved and opened again, with nothing lost on the way.
TEST(EndToEndTest, OpensADenselyTaggedDocumentIntoAProjectThatKeepsItsInspection) {
    const test::ScriptedResources temporary;
    const LocalEngine engine = stagedEngine(temporary);
    const int pages = 2;
    const SharedBytes pdf(test::PdfFixture::densePages(pages));

    CancellationFlag flag;
    PDFInspection inspection = engine.inspect(pdf.view(), flag);
    // The marks and colours are optional in an inspection, and both are read below.
    ASSERT_TRUE(inspection.nodeMarks && inspection.colors);
    std::size_t marks = 0;
    // Marks are grouped by node, so the lists are added up. Only the total is compared, two pages'
    // worth here; how the marks are spread over the nodes is left open.
    for (const auto& [node, list] : *inspection.nodeMarks) {
        marks += list.size();
    }
    EXPECT_EQ(marks, std::size_t{pages * test::PdfFixture::denseMarksPerPage});
    EXPECT_EQ(inspection.colors->size(),
              std::size_t{pages * test::PdfFixture::denseColoursPerPage});

    // The inspection is moved into the project, so from here on it is read through the project.
    const LocalProject project = LocalProject::make("dense.pdf", pdf, std::move(inspection));
    const SymmetricKey key = SymmetricKey::random();
    // The repository asks for its key through a callback that refers to the local variable. The
    // key is declared first and therefore outlives the repository.
    const ProjectRepository repository(temporary.root() / "projects", [&] { return key; });
    repository.save(project);
    const LocalProject reopened = repository.open(project.id);
    // Comparing the encoded JSON covers every field that is written out, without listing them
    // here.
    EXPECT_EQ(json::encode(reopened.inspection->toJson()),
              json::encode(project.inspection->toJson()));
}

// The engine program this process started last and that is still running, with the threads it
// runs; nullopt while there is none.
struct RunningEngine {
    pid_t pid;
    int threads;
};

// Walks /proc for a process whose executable is the staged engine and whose parent is this test,
// and takes the thread count from its status file.
std::optional<RunningEngine> runningEngine() {
    const auto engine = test::stageFolder() / "lib/pelorin/resources/pdf-engine/pdf-engine";
    // Processes can vanish during the walk, and some links may not be readable. With an error code
    // passed in, such entries count as no match instead of throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = entry.path().filename().string();
        // Process folders have purely numeric names. Testing the name first avoids resolving a
        // link for the other entries in /proc.
        if (name.find_first_not_of("0123456789") != std::string::npos ||
            !std::filesystem::equivalent(std::filesystem::read_symlink(entry.path() / "exe", error),
                                         engine, error)) {
            continue;
        }
        // If the process has gone by now, no line is read and the parent stays 0, which never
        // equals this process's id.
        std::ifstream status(entry.path() / "status");
        std::string line;
        int parent = 0;
        int threads = 0;
        while (std::getline(status, line)) {
            std::istringstream fields(line);
            std::string key;
            fields >> key;
            if (key == "PPid:") {
                fields >> parent;
            } else if (key == "Threads:") {
                fields >> threads;
            }
        }
        // Requiring this process as the parent leaves out engines started by other test programs
        // running at the same time.
        if (parent == getpid()) {
            return RunningEngine{static_cast<pid_t>(std::stoi(name)), threads};
        }
    }
    return std::nullopt;
}

// Cancelling an inspection while several threads of the engine collect pages ends the engine
// with all of them.
TEST(EndToEndTest, CancellingAnInspectionEndsEveryThreadOfTheEngine) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The affinity mask counts the cores this process may use, not those the machine has, so a run
    // pinned to one core is skipped too.
    if (sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < 2) {
        GTEST_SKIP() << "The engine collects pages on one thread on a single core.";
    }
    const test::ScriptedResources temporary;
    const LocalEngine engine = stagedEngine(temporary);
    // A large document keeps the engine busy long enough to be caught with several threads
    // running.
    const Bytes pdf = test::PdfFixture::densePages(150);

    CancellationFlag flag;
    std::atomic<bool> cancelled = false;
    // The inspection blocks until it ends, so it gets a thread of its own. The cancellation is
    // caught in there because an exception leaving a thread's function would end the whole test
    // program.
    std::thread inspection([&] {
        try {
            engine.inspect(pdf, flag);
        } catch (const CancellationError&) {
            cancelled = true;
        }
    });
    std::optional<RunningEngine> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Looks every millisecond for up to a minute. An engine seen with a single thread is not
    // enough, since the point is to cancel while several are at work.
    while (!(seen && seen->threads > 1) && std::chrono::steady_clock::now() < deadline) {
        seen = runningEngine();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Cancel and join come before the assertion. A failed assertion returns at once, and
    // destroying a thread that is still joinable would terminate the program.
    flag.cancel();
    inspection.join();
    ASSERT_TRUE(seen && seen->threads > 1) << "no engine with several threads was seen";
    EXPECT_TRUE(cancelled);
    // Killed and reaped: neither the process nor any of its threads is left.
    EXPECT_FALSE(runningEngine());
    // A process that was killed but not waited for keeps its entry in /proc, so this also fails
    // for a zombie.
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(seen->pid)));
    EXPECT_TRUE(temporary.jobFolders().empty());
}

// The reply's size limit holds for the reply as a whole, however many threads collected it.
TEST(EndToEndTest, TheEnginesWholeReplyIsHeldToItsSizeLimit) {
    const test::TemporaryFolder job;
    test::PdfFixture::write(test::PdfFixture::densePages(3), job.path() / "source.pdf");
    const std::string request = R"({"operation":"inspect"})";
    // Starts the engine through the worker directly, so that the test can choose the limit. Each
    // run gets a fresh flag and reads the same source from the job folder.
    const auto runWithLimit = [&](std::uint64_t limit) {
        CancellationFlag flag;
        return WorkerRun{test::stageFolder() / "lib/pelorin/resources/pdf-engine/pdf-engine",
                         {},
                         Bytes(request.begin(), request.end()),
                         job.path(),
                         "response.json",
                         600,
                         {0},
                         limit}
            .run(flag);
    };
    // The first run has ample room, 2^30 bytes, and its reply gives the exact size to test around.
    const auto whole = runWithLimit(std::uint64_t{1} << 30);
    ASSERT_NE(std::string(textView(whole)).find(R"("ok":true)"), std::string::npos);
    // The limit is inclusive: a reply of N bytes passes with limit N and is refused with N - 1.
    // Comparing the bytes also requires the engine to give the same reply each time.
    EXPECT_EQ(runWithLimit(whole.size()), whole);
    try {
        runWithLimit(whole.size() - 1);
        FAIL() << "a reply over its limit was read";
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), WorkerRun::tooLargeMessage);
    }
}

// Both clause and test number must match, because one clause can hold several tests.
bool fails(const MachineValidation& machine, const std::string& clause, const std::string& test) {
    return std::ranges::any_of(machine.failedRules, [&](const ValidationRule& rule) {
        return rule.clause == clause && rule.test == test;
    });
}

TEST(EndToEndTest, RepairsADraftAndValidatesTheCandidate) {
    const test::ScriptedResources temporary;
    const LocalEngine engine = stagedEngine(temporary);
    const Bytes pdf = corpusFile("pdfua1/7.1-t10-fail-a.pdf");
    ASSERT_FALSE(pdf.empty());
    CancellationFlag flag;
    LocalProject project =
        LocalProject::make("document.pdf", SharedBytes(pdf), engine.inspect(pdf, flag));
    // The title and language are the edits that turn the untouched project into a draft to repair.
    project.edits = PDFEdits::make("Conformance test", "en", {});

    const auto [candidate, evidence] = engine.prepare(project, flag);
    EXPECT_NE(candidate.view().size(), 0U);
    // The evidence ties two files together: its output digest belongs to the candidate and its
    // source digest to the document as it came in.
    EXPECT_EQ(evidence.outputSHA256, sha256(candidate.view()));
    EXPECT_EQ(evidence.sourceSHA256, sha256(pdf));
    // This title is read from the evidence's inspection, so it has to have arrived in the evidence
    // rather than just in the edits.
    EXPECT_EQ(evidence.inspection->title, "Conformance test");
    EXPECT_EQ(evidence.executionStatus, "complete") << evidence.executionMessage.value_or("");
    ASSERT_TRUE(evidence.machine);
    // Only the rule that the corpus file is named for, 7.1 test 10, must no longer fail. The test
    // makes no demand on other rules.
    EXPECT_FALSE(fails(*evidence.machine, "7.1", "10"));
    EXPECT_TRUE(temporary.jobFolders().empty());
}

} // namespace
} // namespace pelorin
