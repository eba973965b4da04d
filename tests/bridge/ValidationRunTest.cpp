/*
 * Checks what a LocalEngine pass returns for a project: which PDF becomes the output and how the
 * evidence about it is filled. The engine and validator are scripted programs run as real child
 * processes, while appearance and contrast come from callbacks that the fixture can make fail. A
 * test sets up scripts and project, calls prepare(), and compares the returned pair with the calls
 * the programs logged. The logs grow over a whole test, so one that makes several passes must read
 * the last entries or delete the program's folder before each pass.
 */
#include "core/bridge/LocalEngine.h"

#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/bridge/ValidationRun.h"
#include "core/bridge/ValidatorCommand.h"
#include "core/bridge/WorkerRun.h"
#include "core/evidence/ValidatorIdentity.h"
#include "core/model/DocumentLimits.h"
#include "core/project/LocalProject.h"

#include "tests/bridge/EngineReplies.h"
#include "tests/bridge/ScriptedResources.h"

#include <gtest/gtest.h>

#include <future>

namespace pelorin {
namespace {

using nlohmann::json;
using test::answer;
using test::inspectionOf;
using test::success;

// Plain text is enough, since the scripted programs answer in place of anything that would read a
// PDF. The three documents differ, so a compared text or hash shows which one was used.
const std::string original = "%PDF-1.7 the original document";
const std::string repaired = "%PDF-1.7 the repaired document";
const std::string stored = "%PDF-1.7 the stored candidate";
const std::string report = "<report>checked</report>";

// Reduces each call to its "key", so that one comparison checks which operations ran, how often
// and in which order.
std::vector<std::string> keys(const std::vector<json>& calls) {
    std::vector<std::string> result;
    for (const json& call : calls)
        result.push_back(call["key"]);
    return result;
}

// The flavour each validator run checked against.
std::vector<std::string> flavours(const std::vector<json>& calls) {
    // Position 3 holds the value that follows "--format", "xml" and "--flavour" on the bundled
    // validator's command line. Java's command line starts with its own options, so this index
    // does not fit javaCalls().
    std::vector<std::string> result;
    for (const json& call : calls)
        result.push_back(call["arguments"].at(3));
    return result;
}

class ValidationRunTest : public ::testing::Test {
protected:
    ValidationRunTest() {
        // Exit code 1 together with a report is a finished check of a document that does not
        // comply, so the default validator run counts as complete and not as an error.
        resources.installValidator({{"*", {{"stdout", report}, {"exit", 1}}}});
        answerInspect(original);
    }

    // The callbacks capture `this` and read the failure flags when they are called, so a test may
    // set a flag at any time before prepare(). The engine must not be used after the fixture is
    // gone.
    LocalEngine engine() {
        LocalEngine::Services services;
        services.compareAppearance = [this](const SharedBytes& source, const SharedBytes& output,
                                            const std::function<void()>& checkCancellation) {
            checkCancellation();
            if (appearanceFails)
                throw std::runtime_error("no renderer");
            return AppearanceComparison{
                sha256(source.view()), sha256(output.view()), "identical", "Compared.", {}};
        };
        services.measureContrast = [this](const SharedBytes& pdf,
                                          const std::function<bool()>& isCancelled) {
            // Noted before the two ways out below, so `measured` also lists the attempts that end
            // in an exception.
            measured.emplace_back(textView(pdf.view()));
            if (isCancelled())
                throw CancellationError();
            if (contrastFails)
                throw std::runtime_error("no text");
            return ContrastReport{};
        };
        return LocalEngine(resources.resources(), resources.jobs(), services);
    }

    // Makes a new engine for every pass. What carries over from one pass to the next is therefore
    // what the test keeps in `project` and in the program folders.
    std::pair<SharedBytes, ValidationEvidence> prepare() { return engine().prepare(project, flag); }

    // The engine's script: "inspect" describes `inspected`, "repair" writes and describes
    // `repaired`, "parse_validation" (of any flavour) answers with a result of `status`.
    void answerInspect(const std::string& inspected, json inspection = nullptr,
                       json parse = answer(success(test::machine("fail")))) {
        // The default argument is a JSON null and means that the reply is built from `inspected`.
        // A test that needs particular fields passes its own object, and `inspected` is then not
        // used.
        if (inspection.is_null())
            inspection = inspectionOf(inspected, 10);
        // Kept in a member so that a test can replace a single entry, such as "repair", and
        // install the script again with the other entries unchanged.
        engineScript = {{"inspect", answer(success(inspection))},
                        {"repair",
                         {{"files", {{"candidate.pdf", repaired}}},
                          {"stdout", success(inspectionOf(repaired, 10))}}},
                        {"parse_validation", parse}};
        resources.installEngine(engineScript);
    }

    // One edit is enough to make the original unfit as the output, so the pass has to use a stored
    // candidate or ask for a repair.
    void editTitle() { project.edits.title = "Minutes of the garden club"; }

    // Uses the same text and description as the constructor's engine script, so project and engine
    // agree about the source document until a test changes one of them.
    LocalProject project = LocalProject::make("minutes.pdf", SharedBytes(byteView(original)),
                                              test::inspectionRecord(inspectionOf(original, 10)));
    json engineScript;
    bool appearanceFails = false;
    bool contrastFails = false;
    std::vector<std::string> measured;
    test::ScriptedResources resources;
    CancellationFlag flag;
};

TEST_F(ValidationRunTest, WithoutEditsTheOriginalIsTheOutput) {
    const auto [candidate, evidence] = prepare();
    EXPECT_EQ(textView(candidate.view()), original);
    EXPECT_EQ(evidence.outputSHA256, evidence.sourceSHA256);
    EXPECT_EQ(evidence.sourceSHA256, project.inspection->sha256);
    // There is no "repair" between the two, because a project without edits needs none.
    EXPECT_EQ(keys(resources.engineCalls()),
              (std::vector<std::string>{"inspect", "parse_validation"}));
    EXPECT_EQ(resources.validatorCalls().at(0)["contents"]["candidate.pdf"], original);
    // One measurement serves both, since the output is the original.
    EXPECT_EQ(measured, std::vector<std::string>{original});
    // The job folder must be gone once a pass has ended. The tests below expect the same after a
    // refused repair and after a cancellation.
    EXPECT_TRUE(resources.jobFolders().empty());
}

TEST_F(ValidationRunTest, TheStoredCandidateIsReusedWhileTheEvidenceDescribesIt) {
    editTitle();
    project.candidate = SharedBytes(byteView(stored));
    // The evidence ties the candidate to the project by two hashes: the first is that of the
    // inspected source, the second that of the stored bytes. The next test changes the second to
    // make the candidate stale.
    project.evidence =
        ValidationEvidence::create(project.inspection->sha256, sha256(byteView(stored)), {},
                                   std::nullopt, "complete", std::nullopt, std::nullopt, "x");
    // The engine is asked to inspect the stored candidate this time, so its reply has to describe
    // that text and not the original.
    answerInspect(stored);
    const auto [candidate, evidence] = prepare();
    EXPECT_EQ(textView(candidate.view()), stored);
    EXPECT_EQ(evidence.outputSHA256, sha256(byteView(stored)));
    const auto calls = resources.engineCalls();
    EXPECT_EQ(keys(calls), (std::vector<std::string>{"inspect", "parse_validation"}));
    // The document to inspect is handed over as source.pdf, even when it is a candidate and not
    // the project's source.
    EXPECT_EQ(calls.at(0)["contents"]["source.pdf"], stored);
    EXPECT_EQ(resources.validatorCalls().at(0)["contents"]["candidate.pdf"], stored);
    // Output and source differ here, so both are measured, the output first.
    EXPECT_EQ(measured, (std::vector<std::string>{stored, original}));
}

TEST_F(ValidationRunTest, EditsAreRepairedWhenNoCurrentCandidateExists) {
    editTitle();
    // The first round has no candidate at all. The second has one, but its evidence names another
    // output hash, so it must be repaired afresh in the same way.
    for (const bool staleCandidate : {false, true}) {
        if (staleCandidate) {
            project.candidate = SharedBytes(byteView(stored));
            project.evidence = ValidationEvidence::create(
                project.inspection->sha256, "another output", {}, std::nullopt, "complete",
                std::nullopt, std::nullopt, "x");
        }
        const auto [candidate, evidence] = prepare();
        EXPECT_EQ(textView(candidate.view()), repaired);
        EXPECT_EQ(evidence.outputSHA256, sha256(byteView(repaired)));
        const auto calls = resources.engineCalls();
        // The log runs on from the first round, so calls are counted from the end: the parse comes
        // last and the repair just before it. With a single logged call, size() - 2 would wrap
        // round to a huge index and at() would throw.
        ASSERT_EQ(keys(calls).back(), "parse_validation");
        const json request = json::parse(calls.at(calls.size() - 2)["input"].get<std::string>());
        EXPECT_EQ(request["operation"], "repair");
        EXPECT_EQ(request["source_sha256"], project.inspection->sha256);
        // The logged request was parsed from text, so the expected edits go through text as well
        // and both sides are compared in the same form.
        EXPECT_EQ(request["edits"], json::parse(project.edits.toJson().dump()));
        EXPECT_EQ(resources.validatorCalls().back()["contents"]["candidate.pdf"], repaired);
    }
}

// `repair` replaces the "repair" entry of the engine's script, and `sentence` is the exact text
// the LocalError must carry.
struct RefusedRepair {
    const char* name;
    json repair;
    const char* sentence;
};

TEST_F(ValidationRunTest, RepairsThatCannotBeTrustedAreRefused) {
    editTitle();
    // In the first case the file is the usual repaired one and just its description is wrong. In
    // the second the description is right, but the file is one byte over maximumWorkerFileBytes.
    const RefusedRepair cases[] = {
        {"a reply describing another file",
         {{"files", {{"candidate.pdf", repaired}}},
          {"stdout", success(inspectionOf("%PDF something else"))}},
         ValidationRun::identityMessage},
        // Refused from its size alone, before it is read.
        {"an output larger than any output may be",
         {{"sparse", {{"candidate.pdf", DocumentLimits::maximumWorkerFileBytes + 1}}},
          {"stdout", success(inspectionOf(repaired))}},
         WorkerRun::tooLargeMessage},
    };
    for (const RefusedRepair& c : cases) {
        engineScript["repair"] = c.repair;
        resources.installEngine(engineScript);
        try {
            prepare();
            // ADD_FAILURE records the failure without throwing, so the checks below and the
            // remaining cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const LocalError& error) {
            EXPECT_STREQ(error.what(), c.sentence) << c.name;
        }
        // A refused output must not reach the validator. Its log is not cleared between the cases,
        // so a call made in an earlier one would show here too.
        EXPECT_TRUE(resources.validatorCalls().empty()) << c.name;
        EXPECT_TRUE(resources.jobFolders().empty()) << c.name;
    }
}

TEST_F(ValidationRunTest, TheBundledValidatorChecksTheCandidate) {
    const auto [candidate, evidence] = prepare();
    const json call = resources.validatorCalls().at(0);
    // The candidate is given by its bare name, which works because the validator runs with the job
    // folder as its working directory.
    EXPECT_EQ(call["arguments"], json({"--format", "xml", "--flavour", "ua1", "candidate.pdf"}));
    EXPECT_EQ(call["input"], "");
    // The "stdout" entry is a path: the report goes straight into validation.xml in the job
    // folder.
    EXPECT_EQ(
        call["stdout"].get<std::string>(),
        (std::filesystem::path(call["directory"].get<std::string>()) / "validation.xml").string());
    EXPECT_EQ(evidence.validatorVersion,
              std::string(ValidatorIdentity::nameAndVersion) + " / PDF/UA-1");
    // Without edits, call 0 is the inspection and call 1 the parse. The request holds the
    // operation and the flavour and nothing else, so the report itself is not part of it.
    EXPECT_EQ(json::parse(resources.engineCalls().at(1)["input"].get<std::string>()),
              json({{"operation", "parse_validation"}, {"flavour", "ua1"}}));
}

TEST_F(ValidationRunTest, AnInstalledJavaValidatorIsPreferredWithItsCommandLine) {
    resources.installJava({{"*", {{"stdout", report}}}});
    // The third argument is what changes the flavour: the same inspection without it was checked
    // against ua1 in the test above, and this one is checked against ua2.
    json inspection = inspectionOf(original, 10, "2.0");
    answerInspect(original, inspection);
    const auto [candidate, evidence] = prepare();
    // The constructor has installed the bundled validator as well, so its empty log shows a choice
    // between two and not a lack of the other.
    EXPECT_TRUE(resources.validatorCalls().empty());
    const json call = resources.javaCalls().at(0);
    // The test does not choose the job folder's name and the folder is gone by now, so the path is
    // taken from the log.
    const std::string folder = call["directory"];
    EXPECT_EQ(call["arguments"],
              json({"-Xmx527m", "-Djava.awt.headless=true", "-Duser.home=" + folder,
                    "-Djava.io.tmpdir=" + folder, "-jar",
                    (resources.resources() / "verapdf" / "veraPDF-greenfield-1.30.2.jar").string(),
                    "--format", "xml", "--flavour", "ua2", "candidate.pdf"}));
    EXPECT_EQ(call["environment"],
              json({"PATH=/usr/bin:/bin", "LANG=en_US.UTF-8", "TMPDIR=" + folder}));
    EXPECT_EQ(evidence.validatorVersion, "veraPDF 1.30.2 / PDF/UA-2");
}

// `validator` is the action for every validator call and is left null where none is installed.
// `parse` is the engine's whole answer to "parse_validation". `status` is read just when `message`
// is null, so it may be null in the error cases.
struct OutcomeCase {
    const char* name;
    bool validatorInstalled;
    json validator;
    json parse;
    const char* message; // nullptr: complete, with the parsed status below
    const char* status;
    // The report is kept once the validator has ended with an accepted exit code, even if parsing
    // it then fails. With exit code 2 it is dropped, although the validator did write one.
    bool keepsReport;
};

TEST_F(ValidationRunTest, OutcomeTable) {
    // Where the validator is missing or cannot check, the parse reply still says "pass". A result
    // taken from it regardless would be caught below, where those cases must have no machine
    // result.
    const OutcomeCase cases[] = {
        {"finished, not compliant",
         true,
         {{"stdout", report}, {"exit", 1}},
         answer(success(test::machine("fail"))),
         nullptr,
         "fail",
         true},
        {"finished, compliant",
         true,
         {{"stdout", report}},
         answer(success(test::machine("pass"))),
         nullptr,
         "pass",
         true},
        {"no validator", false, nullptr, answer(success(test::machine("pass"))),
         ValidatorCommand::unavailableMessage, nullptr, false},
        {"could not check",
         true,
         {{"stdout", report}, {"exit", 2}},
         answer(success(test::machine("pass"))),
         WorkerRun::stoppedMessage,
         nullptr,
         false},
        {"report not parsed",
         true,
         {{"stdout", report}},
         answer(test::failure("The report is damaged.")),
         "The report is damaged.",
         nullptr,
         true},
        {"parse reply broken",
         true,
         {{"stdout", report}},
         answer("{}"),
         ValidationRun::unfinishedMessage,
         nullptr,
         true},
    };
    for (const OutcomeCase& c : cases) {
        // Removes the link, the script and the log. The constructor and the earlier cases have
        // installed a validator, so without this the "no validator" case would still find one.
        std::filesystem::remove_all(resources.validatorFolder());
        if (c.validatorInstalled)
            resources.installValidator({{"*", c.validator}});
        answerInspect(original, nullptr, c.parse);
        const auto [candidate, evidence] = prepare();
        if (c.message == nullptr) {
            EXPECT_EQ(evidence.executionStatus, "complete") << c.name;
            EXPECT_FALSE(evidence.executionMessage) << c.name;
            ASSERT_TRUE(evidence.machine) << c.name;
            EXPECT_EQ(evidence.machine->status, c.status) << c.name;
        } else {
            EXPECT_EQ(evidence.executionStatus, "error") << c.name;
            EXPECT_EQ(evidence.executionMessage, c.message) << c.name;
            EXPECT_FALSE(evidence.machine) << c.name;
        }
        // An ASSERT, so that a report that is missing ends the test before the optional is
        // dereferenced below.
        ASSERT_EQ(evidence.rawXML.has_value(), c.keepsReport) << c.name;
        if (c.keepsReport) {
            EXPECT_EQ(textView(evidence.rawXML->view()), report) << c.name;
        }
        // The name depends on whether a validator was there to run, not on how the run ended:
        // "could not check" exits with 2 and still names the bundled validator.
        EXPECT_EQ(evidence.validatorName(), c.validatorInstalled ? ValidatorIdentity::nameAndVersion
                                                                 : ValidatorIdentity::noneRan)
            << c.name;
        // Appearance and contrast are filled whatever happened to validation.
        ASSERT_TRUE(evidence.appearanceComparison) << c.name;
        EXPECT_EQ(evidence.appearanceComparison->status, "identical") << c.name;
        ASSERT_TRUE(evidence.contrast) << c.name;
        EXPECT_EQ(evidence.contrast->status, "measured") << c.name;
        ASSERT_TRUE(evidence.sourceChecks) << c.name;
        // Neither inspection was given a "pdfa_claim", so there is no PDF/A result at all, not
        // even one marked "unsupported".
        EXPECT_FALSE(evidence.pdfa) << c.name;
    }
}

// A null claim leaves "pdfa_claim" out of that inspection. `validatorRuns` lists the expected
// flavours in order, so a single entry means that no PDF/A run may take place.
struct PDFACase {
    const char* name;
    json sourceClaim;
    json outputClaim;
    std::vector<std::string> validatorRuns;
    const char* status;
};

TEST_F(ValidationRunTest, ADeclaredPDFAFlavourGetsASecondRun) {
    // With claims on both sides the source's wins: 2b is checked and 3u is not. If the flavour is
    // unknown, like 9z, or the claim is marked unsupported, the second run is skipped but a PDF/A
    // result saying so is still recorded.
    const PDFACase cases[] = {
        {"source claim", test::claim("2b"), nullptr, {"ua1", "2b"}, "pass"},
        {"output claim only", nullptr, test::claim("3u"), {"ua1", "3u"}, "pass"},
        {"source claim decides", test::claim("2b"), test::claim("3u"), {"ua1", "2b"}, "pass"},
        {"a flavour the validator does not know",
         test::claim("9z"),
         nullptr,
         {"ua1"},
         "unsupported"},
        {"an unsupported claim", test::claim("2b", false), nullptr, {"ua1"}, "unsupported"},
    };
    for (const PDFACase& c : cases) {
        std::filesystem::remove_all(resources.validatorFolder());
        // Clears the engine's log and script, and answerInspect() installs it again below. The
        // validator's log starts empty too, so its call 1 is the second run of this case.
        std::filesystem::remove_all(resources.engineFolder());
        resources.installValidator({{"*", {{"stdout", report}}}});
        json sourceInspection = inspectionOf(original, 10);
        if (!c.sourceClaim.is_null())
            sourceInspection["pdfa_claim"] = c.sourceClaim;
        // The source's claim is read from the project's inspection, and the output's from the
        // engine's "inspect" reply. Both describe the same bytes here, so the claims are the
        // difference between the two.
        project.inspection = test::inspectionRecord(sourceInspection);
        json outputInspection = inspectionOf(original, 10);
        if (!c.outputClaim.is_null())
            outputInspection["pdfa_claim"] = c.outputClaim;
        answerInspect(original, outputInspection);
        // The entry with a flavour answers for ua1 and the plain one for the others. For a 2b
        // claim the first parse gives "fail" and the second "pass", so mixing up the two results
        // would show.
        engineScript["parse_validation:ua1"] = answer(success(test::machine("fail")));
        engineScript["parse_validation"] = answer(success(test::machine("pass")));
        resources.installEngine(engineScript);

        const auto [candidate, evidence] = prepare();
        EXPECT_EQ(flavours(resources.validatorCalls()), c.validatorRuns) << c.name;
        if (c.validatorRuns.size() == 2) {
            const json second = resources.validatorCalls().at(1);
            // The second report has a file name of its own, so it does not overwrite the first one
            // in validation.xml.
            EXPECT_TRUE(second["stdout"].get<std::string>().ends_with("/validation-pdfa.xml"))
                << c.name;
        }
        ASSERT_TRUE(evidence.pdfa) << c.name;
        EXPECT_EQ(evidence.pdfa->status, c.status) << c.name;
        EXPECT_EQ(evidence.pdfa->outputSHA256, evidence.outputSHA256) << c.name;
        EXPECT_EQ(evidence.pdfa->validator, ValidatorIdentity::nameAndVersion) << c.name;
        // Only the PDF/UA report is kept, and its result is the PDF/UA one.
        EXPECT_EQ(evidence.machine->status, "fail") << c.name;
    }
}

TEST_F(ValidationRunTest, AFailedPDFARunLeavesThePDFAResultEmpty) {
    project.inspection = test::inspectionRecord([] {
        json inspection = inspectionOf(original, 10);
        inspection["pdfa_claim"] = test::claim("2b");
        return inspection;
    }());
    // These entries are keyed by flavour: the ua1 run delivers its report, while the 2b run exits
    // with 2, which is not an accepted code. The PDF/UA part must stay complete all the same.
    resources.installValidator({{"ua1", {{"stdout", report}}}, {"2b", {{"exit", 2}}}});
    const auto [candidate, evidence] = prepare();
    EXPECT_EQ(evidence.executionStatus, "complete");
    // The result is present and carries the status "error", so a failed run can be told from a
    // document that claims no PDF/A flavour.
    ASSERT_TRUE(evidence.pdfa);
    EXPECT_EQ(evidence.pdfa->status, "error");
}

TEST_F(ValidationRunTest, FailedMeasurementsAreRecorded) {
    // The edit makes the output differ from the source, so the hashes below show which document
    // each record refers to.
    editTitle();
    appearanceFails = true;
    contrastFails = true;
    const auto [candidate, evidence] = prepare();
    ASSERT_TRUE(evidence.appearanceComparison);
    EXPECT_EQ(*evidence.appearanceComparison,
              (AppearanceComparison{project.inspection->sha256,
                                    sha256(byteView(repaired)),
                                    "unavailable",
                                    ValidationRun::appearanceUnavailable,
                                    {}}));
    ASSERT_TRUE(evidence.contrast);
    EXPECT_EQ(evidence.contrast->status, "unavailable");
    EXPECT_EQ(evidence.contrast->detail, ValidationRun::contrastUnavailable);
    EXPECT_EQ(evidence.contrast->outputSHA256, sha256(byteView(repaired)));
}

// A cancellation during the comparison or the contrast measurement is not recorded like a
// failure: it ends the pass.
TEST_F(ValidationRunTest, ACancelDuringTheMeasurementsEndsThePass) {
    // Each half has a flag of its own, as this one is already cancelled when the second half
    // begins.
    CancellationFlag inside;
    LocalEngine::Services services;
    services.compareAppearance = [&](const SharedBytes&, const SharedBytes&,
                                     const std::function<void()>& check) {
        // Cancelling from inside the callback guarantees that the pass has reached the comparison,
        // without any waiting or timing.
        inside.cancel();
        check();
        return AppearanceComparison{};
    };
    const LocalEngine cancelling(resources.resources(), resources.jobs(), services);
    EXPECT_THROW(cancelling.prepare(project, inside), CancellationError);

    CancellationFlag measuring;
    services.compareAppearance = [](const SharedBytes&, const SharedBytes&,
                                    const std::function<void()>&) {
        return AppearanceComparison{};
    };
    // The contrast callback gets a function that just answers yes or no, so it throws the
    // CancellationError itself. The comparison gets one that throws for it.
    services.measureContrast = [&](const SharedBytes&, const std::function<bool()>& isCancelled) {
        measuring.cancel();
        if (isCancelled())
            throw CancellationError();
        return ContrastReport{};
    };
    const LocalEngine measuringEngine(resources.resources(), resources.jobs(), services);
    EXPECT_THROW(measuringEngine.prepare(project, measuring), CancellationError);
    EXPECT_TRUE(resources.jobFolders().empty());
}

TEST_F(ValidationRunTest, CancellingWhileTheValidatorRunsEndsThePass) {
    resources.installValidator({{"*", {{"sleep", 60}}}});
    // prepare() blocks while the validator sleeps, so it runs on a second thread. Until get(),
    // this thread does no more than read the log and set the flag.
    auto pass = std::async(std::launch::async, [&] { return prepare(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The cancellation has to wait for the validator's log entry. Set earlier, it could end the
    // pass before any validator was running, which is not the case meant here.
    while (resources.validatorCalls().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    flag.cancel();
    // get() rethrows what prepare() threw on the other thread, and it returns after the pass is
    // over, so the folder check that follows does not race with the removal.
    EXPECT_THROW(pass.get(), CancellationError);
    EXPECT_TRUE(resources.jobFolders().empty());
}

} // namespace
} // namespace pelorin
