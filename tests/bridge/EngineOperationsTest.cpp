/*
 * Drives the bridge's engine operations against a scripted engine, so both the requests and the
 * handling of the replies can be checked exactly. A test installs a reply per operation, makes the
 * call through a newly built LocalEngine, then reads back the recorded input and the files the
 * engine was given. For operations that produce a copy, the script also supplies the candidate
 * file, which must agree with the inspection in the reply. The fixture holds the project, the flag
 * and the scripted resources that these steps share. Several tests end by checking that no job
 * folder is left, after failures as well as successes.
 */
#include "core/bridge/LocalEngine.h"

#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PagePlan.h"
#include "core/project/LocalProject.h"
#include "core/storage/FileSystem.h"

#include "tests/bridge/EngineReplies.h"
#include "tests/bridge/ScriptedResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <system_error>

namespace pelorin {
namespace {

using nlohmann::json;
using test::answer;
using test::inspectionOf;
using test::success;

// These short texts stand in for whole documents: the scripted replies are built from them, so
// their bytes and digests are what the checks compare.
const std::string original = "%PDF-1.7 the original document";
const std::string copied = "%PDF-1.7 the new copy";

class EngineOperationsTest : public ::testing::Test {
protected:
    // Builds a new engine over the same resources on each call. The drawing service keeps a
    // pointer to the fixture, so the engine must not outlive it.
    LocalEngine engine() const {
        LocalEngine::Services services;
        services.drawTextLayer = [this](ByteView source, const LocalTranscript& transcript) {
            EXPECT_EQ(textView(source), original);
            EXPECT_EQ(transcript.sourceSHA256, project.inspection->sha256);
            // The hook runs in the middle of a copy, after the source was handed over and before
            // the layer is returned, so a test can step in at that moment.
            if (drawing)
                drawing();
            // The same five letters are looked for later in the layer file sent to the engine.
            return Bytes{'l', 'a', 'y', 'e', 'r'};
        };
        return LocalEngine(resources.resources(), resources.jobs(), services);
    }

    // The three pages match the page plans of three used below.
    LocalProject project = LocalProject::make("minutes.pdf", SharedBytes(byteView(original)),
                                              test::inspectionRecord(inspectionOf(original, 3)));
    std::function<void()> drawing;
    test::ScriptedResources resources;
    CancellationFlag flag;
};

// The operation's name serves twice: as the key under which the reply is scripted and as the name
// expected in the request. The call checks its own return value where there is one to compare.
struct SingleFileCase {
    const char* operation;
    std::function<void(const LocalEngine&, CancellationFlag&)> call;
    json result;
};

TEST_F(EngineOperationsTest, SingleFileOperationsSendTheirNameAndTheSource) {
    const ByteView pdf = byteView(original);
    const SingleFileCase cases[] = {
        {"inspect", [&](const LocalEngine& e, CancellationFlag& f) { e.inspect(pdf, f); },
         inspectionOf(original)},
        {"advisory_facts",
         [&](const LocalEngine& e, CancellationFlag& f) {
             EXPECT_EQ(e.advisoryFacts(pdf, 20, f), AdvisoryFacts{});
         },
         AdvisoryFacts{}.toJson()},
        {"propose_tags",
         [&](const LocalEngine& e, CancellationFlag& f) {
             EXPECT_EQ(e.proposeTags(pdf, f), TaggingProposal{});
         },
         TaggingProposal{}.toJson()},
        {"image_regions",
         [&](const LocalEngine& e, CancellationFlag& f) {
             EXPECT_EQ(e.reviewRegions(pdf, f), ReviewRegions{});
         },
         ReviewRegions{}.toJson()},
    };
    for (const SingleFileCase& c : cases) {
        resources.installEngine({{c.operation, answer(success(c.result))}});
        c.call(engine(), flag);
        // The last recorded call is the one just made.
        const json call = resources.engineCalls().back();
        EXPECT_EQ(call["key"], c.operation);
        // Parsing makes the order of keys irrelevant, while comparing the whole object rules out
        // extra fields. The 20 passed to the advisory facts is therefore not part of the request.
        EXPECT_EQ(json::parse(call["input"].get<std::string>()),
                  json({{"operation", c.operation}}));
        EXPECT_EQ(call["contents"]["source.pdf"], original) << c.operation;
    }
    EXPECT_TRUE(resources.jobFolders().empty());
}

TEST_F(EngineOperationsTest, ASearchableCopyNeedsATranscriptBeforeAnyFolder) {
    try {
        engine().searchableCopy(project, flag);
        ADD_FAILURE() << "a copy was made without a transcript";
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), "Run OCR and review its positioned lines first.");
    }
    // Not even the parent folder for jobs exists, so the refusal came before any work on disk.
    EXPECT_FALSE(std::filesystem::exists(resources.jobs()));
}

TEST_F(EngineOperationsTest, ASearchableCopySendsTheOriginalAndTheLayer) {
    // The transcript carries the digest of the project's own source. It has no lines, which is
    // enough here because the drawing is scripted too.
    project.transcript = LocalTranscript::make(project.inspection->sha256, {});
    // The script writes the candidate and prints an inspection of those same bytes. The copy is
    // accepted because the two agree.
    resources.installEngine(
        {{"searchable_copy",
          {{"files", {{"candidate.pdf", copied}}}, {"stdout", success(inspectionOf(copied))}}}});
    const auto [bytes, inspection] = engine().searchableCopy(project, flag);
    EXPECT_EQ(textView(bytes.view()), copied);
    EXPECT_EQ(inspection.sha256, sha256(byteView(copied)));
    const json call = resources.engineCalls().at(0);
    EXPECT_EQ(
        json::parse(call["input"].get<std::string>()),
        json({{"operation", "searchable_copy"}, {"source_sha256", project.inspection->sha256}}));
    EXPECT_EQ(call["contents"]["source.pdf"], original);
    EXPECT_EQ(call["contents"]["ocr-layer.pdf"], "layer");
    EXPECT_TRUE(resources.jobFolders().empty());
}

TEST_F(EngineOperationsTest, ACancelWhileTheLayerIsDrawnStopsBeforeTheEngine) {
    project.transcript = LocalTranscript::make(project.inspection->sha256, {});
    // A usable reply is installed for whatever operation comes, so an engine started in spite of
    // the cancel would show up in the recorded calls.
    resources.installEngine({{"*", answer(success(inspectionOf(copied)))}});
    // The flag is still clear when the copy begins and is set only while the layer is being drawn,
    // so a check made at the start alone would miss it.
    drawing = [&] { flag.cancel(); };
    EXPECT_THROW(engine().searchableCopy(project, flag), CancellationError);
    EXPECT_TRUE(resources.engineCalls().empty());
    EXPECT_TRUE(resources.jobFolders().empty());
}

TEST_F(EngineOperationsTest, APageCopySendsThePlan) {
    PagePlan plan(3);
    plan.move({3}, -2);
    // The 1 names source page 1 even though pages were moved before: the 90 degrees end up on the
    // entry with source 1.
    plan.rotate({1}, 90);
    resources.installEngine(
        {{"page_copy",
          {{"files", {{"candidate.pdf", copied}}}, {"stdout", success(inspectionOf(copied, 3))}}}});
    const auto [bytes, inspection] = engine().pageCopy(project, plan, flag);
    EXPECT_EQ(textView(bytes.view()), copied);
    EXPECT_EQ(inspection.pageCount, 3);
    const json call = resources.engineCalls().at(0);
    // This request is compared as text, so the order of its keys is fixed as well. Every page is
    // listed, with a rotation of 0 where nothing was turned.
    EXPECT_EQ(call["input"], R"({"operation":"page_copy","source_sha256":")" +
                                 project.inspection->sha256 +
                                 R"(","pages":[{"source":3,"rotate":0},{"source":2,"rotate":0},)"
                                 R"({"source":1,"rotate":90}]})");
    EXPECT_EQ(call["contents"]["source.pdf"], original);
}

// Pairs what the scripted engine does with the sentence the caller must get.
struct CopyFailure {
    const char* name;
    json action;
    const char* sentence; // nullptr: a file-system error
};

TEST_F(EngineOperationsTest, ACopyMustBeTheFileItsReplyDescribes) {
    project.transcript = LocalTranscript::make(project.inspection->sha256, {});
    const std::string reply = success(inspectionOf(copied));
    const CopyFailure cases[] = {
        {"another file",
         {{"files", {{"candidate.pdf", "%PDF other"}}}, {"stdout", reply}},
         "The new copy's identity could not be verified."},
        {"no file", answer(reply), nullptr},
        {"a folder", {{"folders", {"candidate.pdf"}}, {"stdout", reply}}, nullptr},
        {"larger than a project may be",
         {{"sparse", {{"candidate.pdf", DocumentLimits::maximumBytes + 1}}}, {"stdout", reply}},
         "The new copy is larger than 250 MB, so it cannot become a project. Your document is "
         "intact."},
    };
    // Each round installs its own script for any operation. The plan leaves the pages as they are,
    // so the outcome depends on the candidate file alone. One case is a single byte over the
    // limit, made as a sparse file so that it takes hardly any disk space.
    for (const CopyFailure& c : cases) {
        resources.installEngine({{"*", c.action}});
        try {
            engine().pageCopy(project, PagePlan(3), flag);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const LocalError& error) {
            // A sentence is expected only from a LocalError. The cases without one must fail in
            // the file system instead, which can surface as either of the two types caught below.
            ASSERT_NE(c.sentence, nullptr) << c.name << ": " << error.what();
            EXPECT_STREQ(error.what(), c.sentence) << c.name;
        } catch (const std::system_error& error) {
            EXPECT_EQ(c.sentence, nullptr) << c.name << ": " << error.what();
        } catch (const UnsafeFileError& error) {
            EXPECT_EQ(c.sentence, nullptr) << c.name << ": " << error.what();
        }
    }
    // The searchable copy makes the same identity check but reports it in its own words, so it is
    // tried separately with a file that its reply does not describe.
    resources.installEngine(
        {{"*", {{"files", {{"candidate.pdf", "%PDF other"}}}, {"stdout", reply}}}});
    try {
        engine().searchableCopy(project, flag);
        ADD_FAILURE() << "a searchable copy of another file was accepted";
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), "The searchable copy's identity could not be verified.");
    }
    // None of the refused copies may leave its job folder behind.
    EXPECT_TRUE(resources.jobFolders().empty());
}

} // namespace
} // namespace pelorin
