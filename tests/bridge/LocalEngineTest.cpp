/*
 * Runs LocalEngine against a scripted program in place of the real PDF engine, with all folders
 * under a temporary root. A test installs a script, calls the engine, then checks the typed result
 * or the error, the calls the program recorded and the job folders left behind. The last tests
 * need no program: they check where the jobs and resources folders are looked for.
 */
#include "core/bridge/LocalEngine.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/bridge/WorkerRun.h"
#include "core/json/JsonError.h"
#include "core/model/DocumentLimits.h"

#include "tests/bridge/EngineReplies.h"
#include "tests/bridge/ScriptedResources.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace pelorin {
namespace {

using nlohmann::json;
using test::answer;
using test::ScriptedResources;

// The scripted engine does not parse this text; its hash, its size and its unchanged arrival in
// the job folder are what count.
const std::string pdf = "%PDF-1.7 a small test document";

class LocalEngineTest : public ::testing::Test {
protected:
    LocalEngine engine() const { return LocalEngine(resources.resources(), resources.jobs(), {}); }

    // Inspects `pdf` with an engine that answers with `action`.
    PDFInspection inspectWith(const json& action) {
        // The script's key is matched with the "operation" of the request, so the action runs for
        // an inspection only.
        resources.installEngine({{"inspect", action}});
        // A fresh flag that nobody cancels leaves the outcome to the action alone.
        CancellationFlag own;
        return engine().inspect(byteView(pdf), own);
    }

    ScriptedResources resources;
    CancellationFlag flag;
};

// Thrown by a job's work; a type known only here shows that the exception passes through the
// engine unchanged.
struct JobMarker {};

TEST_F(LocalEngineTest, AJobFolderLivesExactlyAsLongAsItsWork) {
    std::filesystem::path seen;
    const int result = engine().job(flag, [&](const std::filesystem::path& folder) {
        seen = folder;
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(folder.parent_path(), resources.jobs());
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(std::filesystem::exists(seen));

    // The folder holds a file when the work throws, so the cleanup has to remove a folder that is
    // not empty.
    EXPECT_THROW(engine().job(flag,
                              [&](const std::filesystem::path& folder) -> int {
                                  seen = folder;
                                  test::writeText(folder / "source.pdf", pdf);
                                  throw JobMarker();
                              }),
                 JobMarker);
    EXPECT_FALSE(std::filesystem::exists(seen));
    EXPECT_TRUE(resources.jobFolders().empty());
}

TEST_F(LocalEngineTest, ACancelledFlagMakesNoFolderAndStartsNothing) {
    // The engine is installed and would succeed, so the missing call below is due to the flag and
    // not to a missing program.
    resources.installEngine({{"*", answer(test::success(test::inspectionOf(pdf)))}});
    flag.cancel();
    EXPECT_THROW(engine().inspect(byteView(pdf), flag), CancellationError);
    // Not even the jobs root exists, so the flag is looked at before any folder is made.
    EXPECT_FALSE(std::filesystem::exists(resources.jobs()));
    EXPECT_TRUE(resources.engineCalls().empty());
}

TEST_F(LocalEngineTest, AJobFolderThatCannotBeMadeIsAnError) {
    std::filesystem::create_directories(resources.jobs().parent_path());
    test::writeText(resources.jobs(), "a file where the jobs folder belongs");
    EXPECT_THROW(engine().job(flag, [](const std::filesystem::path&) { return 0; }),
                 std::system_error);
}

TEST_F(LocalEngineTest, ASuccessfulReplyIsTheTypedResultAndTheFolderIsGone) {
    const PDFInspection inspection = inspectWith(answer(test::success(test::inspectionOf(pdf, 3))));
    EXPECT_EQ(inspection.pageCount, 3);
    // The hash depends on the bytes alone, so the expected inspection may keep its default of one
    // page.
    EXPECT_EQ(inspection.sha256, test::inspectionOf(pdf)["sha256"]);
    const json call = resources.engineCalls().at(0);
    // The request travels on standard input; the command line stays empty.
    EXPECT_EQ(call["arguments"], json::array());
    EXPECT_EQ(json::parse(call["input"].get<std::string>()), json({{"operation", "inspect"}}));
    // The program lists its working folder in sorted order before it prints its reply, so the
    // files for the reply and for its error output exist by then.
    EXPECT_EQ(call["files"],
              json({"request.json", "response.json", "source.pdf", "worker-error.txt"}));
    EXPECT_EQ(call["contents"]["source.pdf"], pdf);
    EXPECT_TRUE(resources.jobFolders().empty());
}

struct ReplyCase {
    const char* name;
    json action;
    const char* sentence; // nullptr: a decoding error
};

TEST_F(LocalEngineTest, ReplyTable) {
    // A correct reply is reused below with exit status 1 and with signal 11: how the process ended
    // outranks what it printed. The oversized reply is one byte past the cap, made by extending
    // the output file with zero bytes. An empty action prints nothing and exits with 0, so the
    // empty text reaches the decoder.
    const std::string valid = test::success(test::inspectionOf(pdf));
    const ReplyCase cases[] = {
        {"the engine's sentence", answer(test::failure("The PDF is encrypted.")),
         "The PDF is encrypted."},
        {"no sentence", answer(R"({"ok":false})"), EngineResponse<int>::defaultError},
        {"ok without result", answer(R"({"ok":true})"), EngineResponse<int>::defaultError},
        {"exit 1 after a valid reply", {{"stdout", valid}, {"exit", 1}}, WorkerRun::stoppedMessage},
        {"a crash", {{"stdout", valid}, {"signal", 11}}, WorkerRun::stoppedMessage},
        {"a reply past the cap",
         {{"stdout_size", DocumentLimits::maximumWorkerResponseBytes + 1}},
         WorkerRun::tooLargeMessage},
        {"no ok", answer(R"({"result":{}})"), nullptr},
        {"ok as text", answer(R"({"ok":"true"})"), nullptr},
        {"a result that is not an inspection", answer(R"({"ok":true,"result":{"sha256":1}})"),
         nullptr},
        {"no reply at all", json::object(), nullptr},
    };
    for (const ReplyCase& c : cases) {
        try {
            inspectWith(c.action);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const LocalError& error) {
            // A failed ASSERT leaves the test body, so the remaining cases do not run after a
            // LocalError where a decoding error was due.
            ASSERT_NE(c.sentence, nullptr) << c.name << ": " << error.what();
            EXPECT_STREQ(error.what(), c.sentence) << c.name;
        } catch (const pelorin::json::JsonError& error) {
            // The handler spells out pelorin::json because plain json means nlohmann::json in this
            // namespace.
            EXPECT_EQ(c.sentence, nullptr) << c.name << ": " << error.what();
        }
        EXPECT_TRUE(resources.jobFolders().empty()) << c.name;
    }
}

TEST_F(LocalEngineTest, AMissingEngineIsNamed) {
    // Each state of the engine's path below has to give the same message, so a caller sees one
    // error whatever is wrong there.
    const auto expectMissing = [&](const char* name) {
        try {
            engine().inspect(byteView(pdf), flag);
            ADD_FAILURE() << name;
        } catch (const LocalError& error) {
            EXPECT_STREQ(error.what(), LocalEngine::missingEngineMessage) << name;
        }
    };
    expectMissing("no engine");
    std::filesystem::create_directories(resources.engineFolder() / "pdf-engine");
    expectMissing("a folder in its place");
    std::filesystem::remove(resources.engineFolder() / "pdf-engine");
    test::writeText(resources.engineFolder() / "pdf-engine", "#!/bin/sh\n");
    // Without an execute bit, a regular file with a script's first line still counts as missing.
    chmod((resources.engineFolder() / "pdf-engine").c_str(), 0644);
    expectMissing("not executable");
    std::filesystem::remove(resources.engineFolder() / "pdf-engine");
    // The link itself exists but its target does not, so a check has to follow it.
    std::filesystem::create_symlink(resources.root() / "nowhere",
                                    resources.engineFolder() / "pdf-engine");
    expectMissing("a dangling link");
    EXPECT_TRUE(resources.jobFolders().empty());
}

TEST_F(LocalEngineTest, ClearingInterruptedJobsRemovesLeftoversAndNeverFails) {
    // The first call runs before any jobs folder exists and must simply return.
    engine().clearInterruptedJobs();
    std::filesystem::create_directories(resources.jobs() / "LEFT-OVER");
    test::writeText(resources.jobs() / "LEFT-OVER" / "source.pdf", pdf);
    engine().clearInterruptedJobs();
    // The jobs root goes as well, not only the leftover inside it.
    EXPECT_FALSE(std::filesystem::exists(resources.jobs()));
}

// Sets an environment variable for the length of a test.
class ScopedVariable {
public:
    // A null value removes the variable for the scope. The name is kept as a pointer, so it must
    // outlive this object, as a literal does.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied because the setenv or unsetenv below may invalidate the pointer
        // from getenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // An optional keeps a variable that was set but empty apart from one that was not set,
        // which has to be removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocalEnginePathsTest, JobsLiveInTheUsersCacheFolder) {
    {
        const ScopedVariable cache("XDG_CACHE_HOME", "/var/cache/someone");
        EXPECT_EQ(LocalEngine::userJobsRoot(), "/var/cache/someone/Pelorin/Jobs");
    }
    // Stays in force to the end of the test, so both fallbacks below resolve against this home.
    const ScopedVariable home("HOME", "/home/someone");
    {
        // A relative cache path is passed over, just like an unset one, and the home's .cache is
        // used.
        const ScopedVariable relative("XDG_CACHE_HOME", "relative/cache");
        EXPECT_EQ(LocalEngine::userJobsRoot(), "/home/someone/.cache/Pelorin/Jobs");
    }
    const ScopedVariable unset("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(LocalEngine::userJobsRoot(), "/home/someone/.cache/Pelorin/Jobs");
    // Without an absolute home the folder would follow the working folder: refused instead.
    const UserFolders::Sources noHome{[](const char*) { return "relative"; },
                                      [] { return std::string(); }};
    try {
        // Each variable reads as "relative" here, so neither the cache variable nor HOME offers an
        // absolute folder.
        LocalEngine::userJobsRoot(noHome);
        ADD_FAILURE() << "a relative home was accepted";
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), LocalEngine::noHomeMessage);
    }
}

TEST(LocalEnginePathsTest, ResourcesSitBesideTheInstalledProgram) {
    const auto executable = std::filesystem::read_symlink("/proc/self/exe");
    // Two steps up from the program, then down into lib: /opt/app/bin/program gives
    // /opt/app/lib/pelorin/resources.
    EXPECT_EQ(LocalEngine::installedResourcesRoot(),
              executable.parent_path().parent_path() / "lib" / "pelorin" / "resources");
    // An unreadable link would leave a folder relative to wherever the application started.
    EXPECT_EQ(
        test::sentenceOf([] { LocalEngine::installedResourcesRoot("/proc/self/no-such-link"); }),
        LocalEngine::noInstallationMessage);
}

} // namespace
} // namespace pelorin
