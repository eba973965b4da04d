// The local batch sheet without its widgets: choosing the queue, when each control may act, the
// form's optional actions, the saved-rule flows over a real encrypted library, team template
// export and import with their refusals, and a run over the model's doubles with its cancel.

#include "Pelorin/model/batch/BatchWorkspaceState.h"
#include "Pelorin/model/batch/StoreRuleLibrary.h"
#include "Pelorin/model/shell/ExportFile.h"
#include "core/base/LocalError.h"
#include "tests/batch_sheet/BatchSheetFixture.h"
#include "tests/model_document/ModelFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pelorin::test {
namespace {

using Plan = TeamTemplateFile::ImportPlan;

// A default rule that differs in its name, enough for tests that compare lists by name.
LocalRepairRule named(const std::string& name) {
    LocalRepairRule rule = BatchWorkspaceState::defaultRule();
    rule.name = name;
    return rule;
}

// Keeps the order of the list, because the tests also check where a saved rule ends up.
std::vector<std::string> namesOf(const std::vector<LocalRepairRule>& rules) {
    std::vector<std::string> names;
    for (const LocalRepairRule& rule : rules)
        names.push_back(rule.name);
    return names;
}

// Reads the raw bytes up to the end-of-stream iterator that the empty braces stand for. A file
// that cannot be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BatchWorkspaceStateTest : public BatchSheetFixture<ModelFixture> {};

TEST_F(BatchWorkspaceStateTest, ChoosingQueuesUpToFiftyFilesAndKeepsTheQueueOtherwise) {
    // Fifty is the largest queue accepted. The refusal of 51 below covers the whole choice: it is
    // not cut down to fifty, and the earlier queue stays.
    choose(pdfs(50));
    ASSERT_EQ(state.files().size(), 50u);
    EXPECT_EQ(state.files().front().status, "Ready");
    EXPECT_EQ(state.files().front().url.filename(), "file1.pdf");
    EXPECT_EQ(state.files().back().url.filename(), "file50.pdf");
    EXPECT_FALSE(state.error());
    // A copy, not a reference, so the later comparisons are made against the queue as it was
    // before the refused choice.
    const auto queued = state.files();

    choose(pdfs(51));
    EXPECT_EQ(state.error(), "Select at most 50 PDFs in one queue.");
    EXPECT_EQ(state.files(), queued);

    // A cancelled panel changes nothing, not even the error line.
    choose({});
    EXPECT_EQ(state.files(), queued);
    EXPECT_TRUE(state.error());

    // A new choice clears the error line and the selection.
    state.setSelected(queued[3].id);
    choose(pdfs(2));
    EXPECT_EQ(state.files().size(), 2u);
    EXPECT_FALSE(state.error());
    EXPECT_FALSE(state.selected());
    EXPECT_EQ(state.summary(), "2 files · 0 saved · 0 failed · up to 250 MB and 1,000 pages each");
}

TEST_F(BatchWorkspaceStateTest, ControlsFollowTheQueueTheLibraryTheModelAndTheRun) {
    // The flags are the expected answers after setUp. The last one, idle, stands for closing,
    // choosing and editing templates alike; it is false only while this sheet's own run works, not
    // when the model is busy for another reason.
    struct Case {
        const char* name;
        std::function<void(BatchWorkspaceState&)> setUp;
        bool run, deleteRule, exportRules, openSelected, idle;
    };
    // Saving needs settle before the sheet sees the result. After it the form's rule is a saved
    // one, so it can be deleted and there is something to export.
    const auto saveForm = [this](BatchWorkspaceState& sheet) {
        sheet.saveRule();
        settle();
    };
    // The sheets share one library, yet the later cases that save nothing expect no export. A
    // sheet made here does not load the saved rules by itself, so canExport follows the list the
    // sheet holds and not what the library contains.
    const std::vector<Case> cases{
        {"nothing queued", [](BatchWorkspaceState&) {}, false, false, false, false, true},
        {"queued", [this](BatchWorkspaceState& sheet) { choose(sheet, pdfs(2)); }, true, false,
         false, false, true},
        {"model busy",
         [this](BatchWorkspaceState& sheet) {
             choose(sheet, pdfs(1));
             ASSERT_TRUE(model.beginSheetRun("Working"));
         },
         false, false, false, false, true},
        {"agent control",
         [this](BatchWorkspaceState& sheet) {
             choose(sheet, pdfs(1));
             model.setAgentControlEnabled(true);
         },
         false, false, false, false, true},
        {"the form's rule saved", saveForm, false, true, true, false, true},
        {"a saved rule loaded, then a new one",
         [&](BatchWorkspaceState& sheet) {
             // After newRule the form holds a rule that was not saved, so delete goes off. Export
             // stays on, because the saved rule is still in the list.
             saveForm(sheet);
             sheet.newRule();
         },
         false, false, true, false, true},
        {"every file finished, one selected",
         [this](BatchWorkspaceState& sheet) {
             choose(sheet, pdfs(2));
             // With a project for each file nothing is left to run, so run goes off while the
             // selected result can be opened.
             runToEnd(sheet);
             sheet.setSelected(sheet.files()[1].id);
         },
         false, false, false, true, true},
        {"selection of a file without a project",
         [this](BatchWorkspaceState& sheet) {
             choose(sheet, pdfs(2));
             sheet.setSelected(sheet.files()[1].id);
         },
         true, false, false, false, true},
        {"running",
         [&](BatchWorkspaceState& sheet) {
             saveForm(sheet);
             choose(sheet, pdfs(1));
             // No settle follows, so the run is still pending when the flags are read. The saved
             // rule and the queued file would otherwise allow delete, export and run.
             sheet.run();
         },
         false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = makeState();
        c.setUp(*sheet);
        EXPECT_EQ(sheet->canRun(), c.run);
        EXPECT_EQ(sheet->canDeleteRule(), c.deleteRule);
        EXPECT_EQ(sheet->canExport(), c.exportRules);
        EXPECT_EQ(sheet->canOpenSelected(), c.openSelected);
        EXPECT_EQ(sheet->canClose(), c.idle);
        EXPECT_EQ(sheet->canChoose(), c.idle);
        EXPECT_EQ(sheet->canEditTemplates(), c.idle);
        // Lets a pending run finish while its sheet still exists. The two calls after it undo the
        // busy and agent control cases, since the model is shared with the next case.
        settle();
        model.endSheetRun();
        model.setAgentControlEnabled(false);
    }
}

TEST_F(BatchWorkspaceStateTest, OptionalActionsAreStoredTrueOrNotAtAll) {
    // Each option is switched on first, so that the later false and empty values must remove
    // something. An option that was never set would pass the checks below without proving it.
    state.setFixContrast(true);
    state.setProposeTags(true);
    state.setRecognizeScans(true);
    state.setTitlePattern("{filename}");
    EXPECT_EQ(state.rule().fixContrast, true);
    state.setFixContrast(false);
    state.setProposeTags(false);
    state.setRecognizeScans(false);
    state.setTitlePattern("");
    state.setName("  spaced  ");
    state.setLanguage("");
    state.saveRule();
    settle();

    // Read back from the library and not from the form, as the rule is about what is stored: off
    // is an absent value, not false, and an empty title pattern is absent too.
    const LocalRepairRule saved = library.rules().get().at(0);
    EXPECT_EQ(saved.fixContrast, std::nullopt);
    EXPECT_EQ(saved.proposeTags, std::nullopt);
    EXPECT_EQ(saved.recognizeScans, std::nullopt);
    EXPECT_EQ(saved.titlePattern, std::nullopt);
    EXPECT_EQ(saved.name, "  spaced  ") << "stored as typed";
}

TEST_F(BatchWorkspaceStateTest, SavedRulesAreReplacedByIdentityMovedToTheEndAndDeleted) {
    state.setName("First");
    state.saveRule();
    settle();
    // Remembered to tell the two rules apart later, when both carry the same name.
    const Uuid first = state.rule().id;
    state.newRule();
    state.setName("First");
    state.saveRule();
    settle();
    EXPECT_EQ(namesOf(state.rules()), (std::vector<std::string>{"First", "First"}))
        << "a name in use is saved again under a new identity";

    // A loaded rule is a copy until it is saved; saving replaces it and moves it to the end.
    state.loadRule(0);
    state.setName("First, changed");
    EXPECT_EQ(state.rules()[0].name, "First");
    state.saveRule();
    settle();
    EXPECT_EQ(namesOf(state.rules()), (std::vector<std::string>{"First", "First, changed"}));
    EXPECT_EQ(state.rules()[1].id, first);

    // Deletes the rule the form holds. The form then falls back to a default rule with another id,
    // so there is nothing saved to delete until the next save or load.
    state.deleteRule();
    settle();
    EXPECT_EQ(namesOf(state.rules()), (std::vector<std::string>{"First"}));
    EXPECT_EQ(state.rule().name, "Check only");
    EXPECT_NE(state.rule().id, first);
    EXPECT_FALSE(state.canDeleteRule());
}

TEST_F(BatchWorkspaceStateTest, FiftySavedRulesRefuseANewOneButTakeAChange) {
    std::vector<LocalRepairRule> fifty;
    for (int index = 0; index < 50; ++index)
        fifty.push_back(named("Rule " + std::to_string(index)));
    // Goes straight to the library, past the sheet, so the sheet must load the rules before it
    // knows that the limit is reached.
    library.addRules(fifty).get();
    state.loadRules();
    settle();
    ASSERT_EQ(state.rules().size(), 50u);

    state.setName("One more");
    state.saveRule();
    settle();
    EXPECT_EQ(state.error(), "Up to 50 reusable templates can be saved on this computer.");
    EXPECT_EQ(state.rules().size(), 50u);
    EXPECT_EQ(state.rule().name, "One more") << "the form keeps the rule";

    // Replacing a rule keeps the count at fifty, so the limit does not apply. The changed rule is
    // found at the back because saving moves it to the end, and the successful save clears the
    // earlier refusal.
    state.loadRule(4);
    state.setLanguage("de");
    state.saveRule();
    settle();
    EXPECT_FALSE(state.error());
    EXPECT_EQ(state.rules().back().language, "de");
}

TEST_F(BatchWorkspaceStateTest, ALibraryThatFailsShowsItsSentenceAndKeepsTheForm) {
    // Fails on reading and saving, the two calls this test makes; the other two do nothing. The
    // different sentences show which call the error line came from.
    class FailingLibrary final : public RuleLibrary {
    public:
        std::vector<LocalRepairRule> rules() override { throw LocalError("Locked."); }
        void saveRule(const LocalRepairRule&) override { throw LocalError("Not saved."); }
        void addRules(const std::vector<LocalRepairRule>&) override {}
        void removeRule(const Uuid&) override {}
    };
    // The run and close callbacks are empty because the test neither runs a batch nor closes the
    // sheet.
    BatchWorkspaceState broken{
        model, panels, std::make_shared<FailingLibrary>(), FileSystem::real(), executor, {}, [] {}};
    broken.loadRules();
    settle();
    EXPECT_EQ(broken.error(), "Locked.");
    EXPECT_TRUE(broken.rules().empty());
    broken.setName("Kept");
    broken.saveRule();
    settle();
    EXPECT_EQ(broken.error(), "Not saved.");
    EXPECT_EQ(broken.rule().name, "Kept");
}

TEST_F(BatchWorkspaceStateTest, TheImportSummaryNamesWhatIsAddedRenamedAndAlreadySaved) {
    const std::string tail =
        "Saved templates stay as they are. No document changes until you choose a template and "
        "run a batch.";
    // A plan holds the rules to add, the names that had to change, and a count of rules already
    // saved. Renamed rules are among those to add, so two rules with one renamed read "2 to add"
    // and "1 renamed". A part whose count is zero is left out, except the first, which is always
    // given.
    struct Case {
        const char* name;
        Plan plan;
        std::string text;
    };
    const std::vector<Case> cases{
        {"all saved", Plan{{}, {}, 2}, "0 to add: . 2 already saved. " + tail},
        {"one new", Plan{{named("Forms")}, {}, 0}, "1 to add: Forms. " + tail},
        {"renamed and saved", Plan{{named("Forms (imported)"), named("Memo")}, {"Forms"}, 1},
         "2 to add: Forms (imported), Memo. 1 renamed because the name is already used. 1 "
         "already saved. " +
             tail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BatchWorkspaceState::importSummary(c.plan), c.text) << c.name;
}

TEST_F(BatchWorkspaceStateTest, ExportWritesTheSavedRulesAndImportPlansThemBack) {
    state.setName("Forms");
    state.saveRule();
    settle();
    // Typed into the form but not saved, so it must be missing from the export. The file is
    // compared with what the library holds, where the rule is still called "Forms".
    state.setName("Unsaved change");

    const std::filesystem::path target = folder / "Pelorin templates.json";
    // The target exists already; comparing the whole file afterwards shows that nothing of the old
    // content remains.
    std::ofstream(target) << "older file";
    exportTo(target);
    EXPECT_FALSE(state.error());
    ASSERT_TRUE(panels.savePanel);
    EXPECT_EQ(panels.savePanel->type, SaveFileType::json);
    EXPECT_EQ(panels.savePanel->proposedName, "Pelorin templates.json");
    EXPECT_EQ(textView(TeamTemplateFile::exportRules(library.rules().get())), fileText(target));

    // Importing what is saved adds nothing, and the add button stays off.
    importFrom(target);
    ASSERT_TRUE(state.importPlan());
    EXPECT_EQ(state.importPlan()->alreadySaved, 1);
    EXPECT_FALSE(state.canAddImported());
    EXPECT_EQ(importReady, 1);
    state.dismissImport();
    EXPECT_FALSE(state.importPlan());

    // A colleague's file with a new rule is added once confirmed.
    const std::filesystem::path colleague = folder / "colleague.json";
    const Bytes other = TeamTemplateFile::exportRules({named("Memo")});
    std::ofstream(colleague, std::ios::binary)
        .write(reinterpret_cast<const char*>(other.data()), static_cast<long>(other.size()));
    importFrom(colleague);
    ASSERT_TRUE(state.canAddImported());
    // The plan is dropped at once, but the rules are written later, so the new list can be checked
    // only after settle.
    state.addImported();
    EXPECT_FALSE(state.importPlan()) << "the alert closes at once";
    settle();
    EXPECT_EQ(namesOf(state.rules()), (std::vector<std::string>{"Forms", "Memo"}));
    EXPECT_FALSE(state.error());
}

TEST_F(BatchWorkspaceStateTest, ExportReplacesALinkAndAFailedWriteKeepsTheTarget) {
    // Export needs a saved rule in the list, so one is saved first.
    state.saveRule();
    settle();
    std::ofstream(folder / "elsewhere.json") << "keep me";
    std::filesystem::create_symlink(folder / "elsewhere.json", folder / "link.json");
    // The link itself gives way to a regular file. Writing through it would have changed
    // elsewhere.json, a file the user did not pick.
    exportTo(folder / "link.json");
    EXPECT_FALSE(state.error());
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.json"));
    EXPECT_EQ(fileText(folder / "elsewhere.json"), "keep me");

    // The parent folder does not exist. The export reports its failure and does not create the
    // folder.
    exportTo(folder / "missing folder" / "templates.json");
    EXPECT_EQ(state.error(), exportFailedSentence);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing folder"));
}

TEST_F(BatchWorkspaceStateTest, ImportRefusesWhatIsNotASmallRegularFile) {
    // One saved rule gives the last check a known count: had a refused file added anything, there
    // would be more than one.
    state.saveRule();
    settle();
    const std::string sizeMessage = "Choose a template file no larger than 256 KB.";
    std::filesystem::create_directory(folder / "folder.json");
    // No writer ever opens this FIFO, so a plain blocking open would hang the test. The import has
    // to refuse it by its kind.
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    // 256 KB is 256 × 1,024 = 262,144 bytes, so this file is one byte too large and limit.json
    // below has exactly the permitted size.
    std::ofstream(folder / "large.json") << std::string(262'145, ' ');
    // Exactly at the limit the file goes on to parsing, which refuses its content.
    std::ofstream(folder / "limit.json") << std::string(262'144, ' ');
    for (const char* name : {"folder.json", "fifo.json", "large.json"}) {
        importFrom(folder / name);
        EXPECT_EQ(state.error(), sizeMessage) << name;
        EXPECT_FALSE(state.importPlan()) << name;
    }
    importFrom(folder / "limit.json");
    ASSERT_TRUE(state.error());
    // Any other sentence will do: it shows that the size check let the file through and that the
    // spaces were refused as content.
    EXPECT_NE(state.error(), sizeMessage);
    EXPECT_EQ(library.rules().get().size(), 1u) << "nothing stored";
}

TEST_F(BatchWorkspaceStateTest, ARunHoldsTheModelAndSavesEachUnfinishedFile) {
    choose(pdfs(2));
    // The sheet and the model are busy as soon as run returns, before any file is worked on. That
    // keeps other work off the model while the first step is still waiting.
    state.run();
    EXPECT_TRUE(state.running());
    EXPECT_TRUE(model.busy());
    std::vector<std::string> stages;
    // Connected after run, and still in time for the first stage line, because the files are
    // processed during settle. The last, empty stage is the model being released.
    QObject::connect(&model, &DocumentModel::stageChanged,
                     [&] { stages.push_back(model.stage()); });
    settle();
    EXPECT_FALSE(state.running());
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.stage(), "");
    EXPECT_EQ(stages, (std::vector<std::string>{"Batch file 1 of 2", "Batch file 2 of 2", ""}));
    EXPECT_EQ(store.saves.size(), 2u);
    for (const BatchItem& item : state.files()) {
        EXPECT_TRUE(item.projectID);
        EXPECT_EQ(item.status, machinePass);
        EXPECT_STREQ(BatchWorkspaceState::statusSymbol(item), "lock.doc");
    }
    EXPECT_EQ(state.summary(), "2 files · 2 saved · 0 failed · up to 250 MB and 1,000 pages each");
    // Both files have projects, so another run would have nothing to do.
    EXPECT_FALSE(state.canRun());

    // Choosing again starts the counts afresh; the saved projects stay.
    choose(pdfs(1));
    EXPECT_EQ(state.summary(), "1 file · 0 saved · 0 failed · up to 250 MB and 1,000 pages each");
    EXPECT_EQ(store.saves.size(), 2u);
}

TEST_F(BatchWorkspaceStateTest, CancellingKeepsFinishedFilesAndARerunTakesOnlyTheRest) {
    choose(pdfs(3));
    int inspections = 0;
    engine.during = [&] {
        // The second file's inspection: its engine run is cancelled.
        if (++inspections == 3)
            state.cancelQueue();
    };
    state.run();
    EXPECT_FALSE(state.canClose());
    settle();
    EXPECT_FALSE(state.running());
    EXPECT_FALSE(model.busy());
    ASSERT_EQ(state.files().size(), 3u);
    EXPECT_TRUE(state.files()[0].projectID);
    EXPECT_EQ(state.files()[1].status, "Cancelled. Source unchanged.");
    EXPECT_FALSE(state.files()[1].projectID);
    // The third file was never reached and still reads as it did when queued, unlike the second,
    // whose status names the cancellation.
    EXPECT_EQ(state.files()[2].status, "Ready");
    EXPECT_EQ(store.saves.size(), 1u);
    EXPECT_STREQ(BatchWorkspaceState::statusSymbol(state.files()[1]), "circle.dotted");

    engine.during = nullptr;
    ASSERT_TRUE(state.canRun());
    // The rerun takes the cancelled file and the untouched one, which brings the saves from 1 to
    // 3. The first entry is still the project from the earlier run.
    state.run();
    settle();
    EXPECT_EQ(store.saves.size(), 3u);
    EXPECT_EQ(store.saves[0].id, *state.files()[0].projectID) << "the first is not redone";
}

TEST_F(BatchWorkspaceStateTest, AFailedFileCountsAsFailedAndSavedOnlyWithAProject) {
    choose(pdfs(2));
    // The failure stays set for the whole run, so the second file fails as well and both are
    // counted.
    engine.failure = "The engine could not read this PDF.";
    runToEnd();
    EXPECT_TRUE(state.files()[0].failed);
    EXPECT_EQ(state.files()[0].status, "The engine could not read this PDF.");
    EXPECT_STREQ(BatchWorkspaceState::statusSymbol(state.files()[0]), "exclamationmark.triangle");
    EXPECT_EQ(state.summary(), "2 files · 0 saved · 2 failed · up to 250 MB and 1,000 pages each");

    // Built by hand to fix the order of the checks: the failed mark decides the symbol even when a
    // project id is present.
    BatchItem failedWithProject;
    failedWithProject.failed = true;
    failedWithProject.projectID = Uuid::random();
    EXPECT_STREQ(BatchWorkspaceState::statusSymbol(failedWithProject), "exclamationmark.triangle");
}

TEST_F(BatchWorkspaceStateTest, OpeningAResultAsksTheModelAndClosesTheSheet) {
    choose(pdfs(2));
    engine.failure = "Unreadable.";
    state.run();
    // Nothing opens while the run works.
    state.openResult(state.files()[0].id);
    state.close();
    EXPECT_EQ(closed, 0);
    settle();
    // A row without a project opens nothing.
    state.openResult(state.files()[0].id);
    EXPECT_EQ(closed, 0);

    // The failure is lifted and the rerun takes both files, since neither had received a project.
    engine.failure.reset();
    runToEnd();
    const Uuid project = *state.files()[1].projectID;
    // Files are saved in queue order, so the last save belongs to the second file. It is entered
    // in the store double by hand so that the model can open it under this id.
    store.stored[project] = store.saves.back();
    state.openResult(state.files()[1].id);
    // The sheet closes on the request itself, before the model has opened the project, which
    // happens during settle.
    EXPECT_EQ(closed, 1);
    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->id, project);

    // Under agent control the model ignores the request; the sheet closes all the same.
    model.setAgentControlEnabled(true);
    state.setSelected(state.files()[0].id);
    state.openSelected();
    EXPECT_EQ(closed, 2);
}

TEST_F(BatchWorkspaceStateTest, ASheetThatGoesDuringARunCancelsItAndFreesTheModel) {
    // A separate sheet, because the fixture's own one must outlive the test while this one is
    // destroyed during its run.
    auto sheet = makeState();
    choose(*sheet, pdfs(1));
    sheet->run();
    ASSERT_TRUE(model.busy());
    // The destructor has to release the model itself, as checked on the next line before settle.
    // The work still queued then runs without its sheet and must end without a save.
    sheet.reset();
    EXPECT_FALSE(model.busy());
    settle();
    EXPECT_TRUE(store.saves.empty()) << "the run stopped at its first step";
}

} // namespace
} // namespace pelorin::test
