// Every way a document comes into the model: a PDF file, a pending request, a saved project, the
// newest project, and a portable backup.

#include "Pelorin/model/shell/BoundedFile.h"
#include "core/agent/AgentFailure.h"
#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/storage/PortableProject.h"
#include "core/structure/StructurePlan.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::test {
namespace {

constexpr const char* sizeSentence = "Choose a PDF no larger than 250 MB.";

// A file of `size` bytes that takes no room on disk.
void makeSparse(const std::filesystem::path& path, std::int64_t size) {
    std::ofstream(path, std::ios::binary) << "%PDF-1.7";
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
}

// What an open's completion received.
struct Outcome {
    bool called = false;
    bool busyWhenCalled = false;
    std::exception_ptr failure;

    std::string what() const {
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "success";
    }
};

class DocumentOpening : public ModelFixture {
protected:
    TemporaryFolder folder;
    Outcome outcome;

    DocumentModel::Completion completion() {
        return [this](std::exception_ptr failure) {
            EXPECT_FALSE(outcome.called) << "a completion runs once";
            outcome = {true, model.busy(), std::move(failure)};
        };
    }

    QUrl writePdf(const std::string& name, const std::string& text = "%PDF-1.7 fixture") {
        folder.write(name, text);
        return QUrl::fromLocalFile(QString::fromStdString((folder / name).string()));
    }

    void SetUp() override {
        engine.inspection =
            *currentProject({node("first", "Document"), node("second", "P")}).inspection;
    }

    static std::string sentenceOf(QFuture<void> future) {
        try {
            future.waitForFinished();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "success";
    }
};

struct SizeCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* outcome;
};

const SizeCase sizeCases[] = {
    {"exactlyTheLimit", [](const auto& path) { makeSparse(path, 262'144'000); }, "success"},
    {"oneByteMore", [](const auto& path) { makeSparse(path, 262'144'001); }, sizeSentence},
    {"folder", [](const auto& path) { std::filesystem::create_directory(path); }, sizeSentence},
    {"fifo", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, sizeSentence},
    {"linkToAPdf",
     [](const auto& path) {
         makeSparse(path.parent_path() / "target.pdf", 100);
         std::filesystem::create_symlink("target.pdf", path);
     },
     "success"},
    {"missing", [](const auto&) {}, unreadableSentence},
};

class OpeningSizes : public DocumentOpening, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OpeningSizes, AcceptOnlyRegularFilesUpToTheLimit) {
    const auto path = folder / "chosen.pdf";
    GetParam().make(path);
    model.startOpen(QUrl::fromLocalFile(QString::fromStdString(path.string())), completion());
    settle();
    ASSERT_TRUE(outcome.called);
    EXPECT_EQ(outcome.what(), GetParam().outcome);
    EXPECT_EQ(model.project().has_value(), outcome.what() == "success");
    EXPECT_FALSE(model.busy());
}

INSTANTIATE_TEST_SUITE_P(DocumentOpening, OpeningSizes, ::testing::ValuesIn(sizeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DocumentOpening, NewDocumentIsSavedThenShown) {
    model.setNotice(std::string("Validated."));
    model.startOpen(writePdf("Annual report.pdf"), completion());
    EXPECT_TRUE(model.busy());
    EXPECT_EQ(model.stage(), "Inspecting your PDF locally…");
    EXPECT_FALSE(model.notice());
    settle();
    EXPECT_EQ(outcome.what(), "success");
    EXPECT_TRUE(outcome.busyWhenCalled);
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(model.project()->id, store.saves.front().id);
    EXPECT_EQ(model.project()->filename, "Annual report.pdf");
    EXPECT_EQ(model.selectedNode(), "first");
    EXPECT_TRUE(model.saved());
    EXPECT_FALSE(model.notice());
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.stage(), "");
}

TEST_F(DocumentOpening, RefusesWhileBusyOrForAnotherKindOfUrl) {
    const QUrl remote("https://example.org/report.pdf");
    model.startOpen(remote);
    EXPECT_FALSE(model.busy() || model.error());
    model.startOpen(remote, completion());
    EXPECT_EQ(outcome.what(), "Opening is unavailable.");
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const AgentFailure& failure) {
        EXPECT_EQ(failure.code, "unavailable");
    }

    model.startOpen(writePdf("first.pdf"));
    outcome = {};
    model.startOpen(writePdf("second.pdf"), completion());
    EXPECT_EQ(outcome.what(), "Opening is unavailable.");
    settle();
    EXPECT_EQ(model.project()->filename, "first.pdf");
}

TEST_F(DocumentOpening, CancelDuringInspectionKeepsThePreviousProject) {
    openStored(currentProject());
    const Uuid previous = model.project()->id;
    engine.during = [this] { model.cancel(); };
    model.startOpen(writePdf("other.pdf"), completion());
    settle();
    EXPECT_EQ(model.project()->id, previous);
    EXPECT_EQ(model.notice(), "Opening cancelled. Your saved work is intact.");
    EXPECT_FALSE(model.error());
    EXPECT_TRUE(outcome.busyWhenCalled);
    EXPECT_THROW(std::rethrow_exception(outcome.failure), CancellationError);
    EXPECT_FALSE(model.busy());

    // The next open has a fresh flag.
    engine.during = nullptr;
    model.startOpen(writePdf("other.pdf"));
    settle();
    EXPECT_EQ(model.project()->filename, "other.pdf");
}

TEST_F(DocumentOpening, FailuresLeaveThePreviousProjectOnScreen) {
    openStored(currentProject());
    const Uuid previous = model.project()->id;
    store.failures = {"The projects folder could not be written."};
    model.startOpen(writePdf("new.pdf"));
    settle();
    EXPECT_EQ(model.error(), "The projects folder could not be written.");
    EXPECT_EQ(model.project()->id, previous);

    engine.failure = "The PDF engine stopped.";
    model.startOpen(writePdf("new.pdf"), completion());
    settle();
    EXPECT_EQ(outcome.what(), "The PDF engine stopped.");
    EXPECT_EQ(model.project()->id, previous);
    EXPECT_TRUE(store.saves.empty());
}

TEST_F(DocumentOpening, TheFileBeingOpenedShowsUntilItsProjectDoesOrTheOpenFails) {
    int changes = 0;
    QObject::connect(&model, &DocumentModel::openingFileChanged, [&] { ++changes; });
    const std::string text = "%PDF-1.7 shown while inspected";
    const auto displayed = [this] {
        const auto data = model.displayData();
        return data ? std::string(data->view().begin(), data->view().end()) : std::string("none");
    };

    // Read and hashed: shown while the engine inspects it, before any project exists.
    engine.failure = "The PDF engine stopped.";
    model.startOpen(writePdf("report.pdf", text));
    step();
    EXPECT_FALSE(model.project());
    EXPECT_EQ(displayed(), text);
    EXPECT_EQ(model.displayIdentity(), sha256(byteView(text)));
    EXPECT_EQ(model.openingFilename(), "report.pdf");
    EXPECT_TRUE(model.busy());
    // A failed open takes it away again.
    settle();
    EXPECT_EQ(displayed(), "none");
    EXPECT_EQ(model.displayIdentity(), "");
    EXPECT_EQ(model.openingFilename(), std::nullopt);
    EXPECT_EQ(changes, 2);

    // A successful one hands the canvas over to the saved project.
    engine.failure.reset();
    model.startOpen(writePdf("report.pdf", text));
    settle();
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(displayed(), text);
    EXPECT_EQ(model.displayIdentity(), model.project()->inspection->sha256);
    EXPECT_EQ(model.openingFilename(), std::nullopt);
    EXPECT_EQ(changes, 4);

    // With a project open, the window keeps showing it until the new one is saved.
    model.startOpen(writePdf("next.pdf", "%PDF-1.7 next"));
    step();
    EXPECT_EQ(displayed(), text);
    EXPECT_EQ(model.openingFilename(), std::nullopt);
    settle();
    EXPECT_EQ(displayed(), "%PDF-1.7 next");
}

TEST_F(DocumentOpening, PanelOpensTheChosenFileUnlessAnAgentTookOver) {
    model.setAgentControlEnabled(true);
    model.openPanel();
    EXPECT_FALSE(panels.chosen);
    model.setAgentControlEnabled(false);
    model.openPanel();
    ASSERT_TRUE(panels.chosen);
    EXPECT_EQ(panels.message, "Choose a PDF to work on locally. The original will be preserved.");
    panels.chosen(writePdf("chosen.pdf"));
    settle();
    EXPECT_EQ(model.project()->filename, "chosen.pdf");

    model.openPanel();
    model.setAgentControlEnabled(true);
    panels.chosen(writePdf("late.pdf"));
    EXPECT_FALSE(model.busy());
}

TEST_F(DocumentOpening, PendingRequestKeepsOnlyTheNewest) {
    model.startOpen(writePdf("running.pdf"));
    model.pendingOpen = writePdf("older.pdf");
    model.openPending();
    model.pendingOpen = writePdf("newer.pdf");
    model.openPending();
    EXPECT_TRUE(model.pendingOpen);
    settle();
    model.openPending();
    EXPECT_FALSE(model.pendingOpen);
    settle();
    EXPECT_EQ(model.project()->filename, "newer.pdf");

    model.setAgentControlEnabled(true);
    model.pendingOpen = writePdf("dropped.pdf");
    model.openPending();
    EXPECT_FALSE(model.pendingOpen);
    EXPECT_FALSE(model.busy());
}

// An observer that starts the waiting open the moment the model is free shows that open with
// its own stage: the finished operation clears its stage before it clears `busy`.
TEST_F(DocumentOpening, AnOpenStartedAsTheModelFreesKeepsItsStage) {
    QObject::connect(&model, &DocumentModel::busyChanged, &model, [this] { model.openPending(); });
    model.startOpen(writePdf("running.pdf"));
    model.pendingOpen = writePdf("waiting.pdf");
    step(); // read and hashed
    step(); // inspected
    step(); // saved and shown
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "running.pdf");
    EXPECT_TRUE(model.busy());
    EXPECT_EQ(model.stage(), "Inspecting your PDF locally…");
    settle();
    EXPECT_EQ(model.project()->filename, "waiting.pdf");
    EXPECT_EQ(model.stage(), "");
}

// Every sheet that holds a working copy of the open project: while it shows, no open replaces
// the project under it (a waiting file stays queued, an agent's open is refused, a project is
// not opened), and once it closes the waiting file opens. A sheet that came up while an open
// was already running is closed as the opened project is shown.
TEST_F(DocumentOpening, ASheetHoldingAWorkingCopyHoldsEveryOpenUntilItCloses) {
    const struct {
        const char* name;
        std::function<void(DocumentModel&, bool)> show;
    } sheets[] = {
        {"page tools", [](auto& m, bool on) { m.setShowPageTools(on); }},
        {"navigation", [](auto& m, bool on) { m.setShowNavigation(on); }},
        {"document tools and the form builder", [](auto& m, bool on) { m.setShowTools(on); }},
        {"fonts and tag roles", [](auto& m, bool on) { m.setShowSemantics(on); }},
        {"structure workspace and its drafting sheets",
         [](auto& m, bool on) { m.setShowStructure(on); }},
        {"colours", [](auto& m, bool on) { m.setShowColors(on); }},
        {"human review", [](auto& m, bool on) { m.setShowReview(on); }},
        {"accessibility statement", [](auto& m, bool on) { m.setShowStatement(on); }},
        {"recognised text review", [](auto& m, bool on) { m.setShowOCR(on); }},
        {"advisory checks", [](auto& m, bool on) { m.setShowAdvisories(on); }},
        {"recovery offer",
         [](auto& m, bool on) {
             m.setRecoveryOffer(on ? std::optional(TypedEditRecovery{}) : std::nullopt);
         }},
    };
    const LocalProject stored = currentProject({}, "stored.pdf");
    store.stored[stored.id] = stored;
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        model.startOpen(writePdf("a.pdf"));
        settle();
        ASSERT_EQ(model.project()->filename, "a.pdf");
        int gateChanges = 0;
        const auto counter = QObject::connect(&model, &DocumentModel::canReplaceProjectChanged,
                                              &model, [&gateChanges] { ++gateChanges; });
        sheet.show(model, true);
        EXPECT_TRUE(model.workingCopyOpen());

        model.pendingOpen = writePdf("b.pdf");
        model.openPending();
        outcome = {};
        model.startOpen(writePdf("agent.pdf"), completion());
        model.openProject(stored.id);
        model.recover();
        EXPECT_EQ(sentenceOf(model.restoreBackup(writePdf("backup.pelorin"), "secret")),
                  "Wait for the current operation before restoring a backup.");
        settle();
        EXPECT_FALSE(model.busy());
        EXPECT_EQ(model.project()->filename, "a.pdf");
        EXPECT_TRUE(model.pendingOpen) << "the waiting file is kept";
        ASSERT_TRUE(outcome.called);
        EXPECT_EQ(outcome.what(),
                  "The person is working in a sheet of the app. Try again once it is closed.");

        sheet.show(model, false);
        EXPECT_EQ(gateChanges, 2) << "closing the sheet frees the way for the waiting file";
        model.openPending();
        settle();
        EXPECT_EQ(model.project()->filename, "b.pdf");
        EXPECT_FALSE(model.pendingOpen);

        // Came up while an open was running: closed as the opened project is shown.
        model.startOpen(writePdf("c.pdf"));
        sheet.show(model, true);
        settle();
        EXPECT_EQ(model.project()->filename, "c.pdf");
        EXPECT_FALSE(model.workingCopyOpen());
        QObject::disconnect(counter);
    }
}

enum class Migration { none, needsInspection, inspected };

struct ProjectCase {
    const char* name;
    bool olderEngine;
    Migration migration;
    bool sameNodes;
    bool engineFails;
    int inspections;
    std::size_t saves;
    bool freshInspection;
};

const ProjectCase projectCases[] = {
    {"currentEngine", false, Migration::none, true, false, 0, 0, false},
    {"olderEngineSameTags", true, Migration::none, true, false, 1, 1, true},
    {"olderEngineChangedTags", true, Migration::none, false, false, 1, 0, false},
    {"olderEngineFailingRefresh", true, Migration::none, true, true, 1, 0, false},
    {"migrationToInspect", false, Migration::needsInspection, true, false, 1, 1, true},
    {"migrationInspected", false, Migration::inspected, true, false, 0, 0, false},
};

class OpeningProjects : public DocumentOpening,
                        public ::testing::WithParamInterface<ProjectCase> {};

TEST_P(OpeningProjects, MigrateAndRefreshPagePositionsOnlyWhenNeeded) {
    const ProjectCase& row = GetParam();
    LocalProject stored = currentProject({node("first", "Document")});
    PDFInspection inspection = *stored.inspection;
    if (row.olderEngine) // the engine before it reported damage and bookmark destinations anew
        inspection.engineVersion = "mac-pdf-objects-0.9.0";
    stored.inspection = inspection;
    if (row.migration != Migration::none) {
        stored.migration = ProjectMigrationRecord{};
        stored.migration->notes = {"Dates were converted."};
        stored.migration->needsInspection = row.migration == Migration::needsInspection;
    }
    stored.typedRecovery = TypedEditRecovery{};
    engine.inspection.nodes = inspection.nodes;
    if (!row.sameNodes)
        engine.inspection.nodes.push_back(node("added", "P"));
    if (row.engineFails)
        engine.failure = "The PDF engine stopped.";
    store.stored[stored.id] = stored;
    model.setShowProjects(true);
    model.setError(std::string("An earlier failure."));

    model.openProject(stored.id);
    settle();
    EXPECT_EQ(engine.calls, row.inspections);
    EXPECT_EQ(store.saves.size(), row.saves);
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->inspection->engineVersion,
              row.freshInspection ? engine.inspection.engineVersion : inspection.engineVersion);
    EXPECT_EQ(model.notice(), row.migration == Migration::none
                                  ? "Opened from encrypted storage on this computer."
                                  : "Migrated from an older project format. Validate again and "
                                    "repeat the applicable review. Dates were converted.");
    if (row.migration != Migration::none) {
        EXPECT_FALSE(model.project()->migration->needsInspection);
    }
    EXPECT_FALSE(model.error() || model.showProjects() || model.busy());
    EXPECT_TRUE(model.recoveryOffer());
}

INSTANTIATE_TEST_SUITE_P(DocumentOpening, OpeningProjects, ::testing::ValuesIn(projectCases),
                         [](const auto& row) { return std::string(row.param.name); });

PDFContentItem listedItem(std::string id, std::string kind) {
    PDFContentItem made;
    made.id = std::move(id);
    made.page = 1;
    made.kind = std::move(kind);
    return made;
}

// An untagged project as an earlier engine read it (a picture) with a plan that assigns it, and
// the same PDF as the engine reads it now (a drawing more).
struct EarlierReading {
    LocalProject project = currentProject();
    PDFInspection fresh = *project.inspection;

    EarlierReading() {
        PDFInspection earlier = *project.inspection;
        earlier.engineVersion = "mac-pdf-objects-0.9.0";
        earlier.content = std::vector{listedItem("image 5.0:4", "image")};
        project.inspection = earlier;
        project.edits.structure =
            std::vector{StructureItem::make("F", "Figure", std::nullopt, {"image 5.0:4"})};
        project.edits.structure->front().alt = "A map";
        fresh.content = std::vector{listedItem("image 5.0:4", "image"),
                                    listedItem("drawing 5.0:6..9", "drawing")};
    }
};

constexpr const char* carriedOverNotice =
    "Your structure draft was carried over to this version's reading of the page content: 1 "
    "newly listed item was made decorative. Review the structure in the Structure workspace, then "
    "validate again.";

// The plan goes over to the fresh reading, and the person is told what changed; a draft that
// would not fit the fresh reading keeps the one it was made on, whole.
TEST_F(DocumentOpening, AnOlderEnginesPlanIsCarriedOverToTheFreshReading) {
    for (const bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "fits" : "does not fit");
        EarlierReading reading;
        if (!fits)
            reading.project.edits.pdfuaPart = 99;
        engine.inspection = reading.fresh;
        store.stored[reading.project.id] = reading.project;
        const std::size_t saves = store.saves.size();
        model.openProject(reading.project.id);
        settle();
        ASSERT_TRUE(model.project());
        const LocalProject& opened = *model.project();
        EXPECT_EQ(store.saves.size(), saves + (fits ? 1 : 0));
        if (!fits) {
            EXPECT_EQ(opened.inspection->engineVersion, "mac-pdf-objects-0.9.0");
            EXPECT_EQ(opened.edits, reading.project.edits);
            EXPECT_EQ(model.notice(), "Opened from encrypted storage on this computer.");
            continue;
        }
        EXPECT_EQ(opened.inspection->content, reading.fresh.content);
        EXPECT_NO_THROW(StructurePlan::validate(*opened.edits.structure, *opened.inspection));
        EXPECT_EQ(opened.edits.structure->front(), reading.project.edits.structure->front());
        EXPECT_EQ(model.notice(), std::string(carriedOverNotice) +
                                      " Opened from encrypted storage on this computer.");
    }
}

TEST_F(DocumentOpening, FailedProjectOpenKeepsThePreviousProject) {
    openStored(currentProject());
    const Uuid previous = model.project()->id;
    LocalProject migrated = currentProject();
    migrated.migration = ProjectMigrationRecord{};
    store.stored[migrated.id] = migrated;
    engine.failure = "The PDF engine stopped.";
    model.openProject(migrated.id);
    settle();
    EXPECT_EQ(model.error(), "The PDF engine stopped.");
    EXPECT_EQ(model.project()->id, previous);
    EXPECT_FALSE(model.busy());
}

// An older project's draft is held to the checks of an edit against the fresh inspection: one
// they refuse is not opened, and nothing is saved over the stored project.
TEST_F(DocumentOpening, AMigratedDraftAnEditWouldRefuseIsNotOpened) {
    openStored(currentProject());
    const Uuid previous = model.project()->id;
    LocalProject migrated = currentProject();
    migrated.migration = ProjectMigrationRecord{};
    migrated.migration->needsInspection = true;
    migrated.edits.pdfuaPart = 99;
    store.stored[migrated.id] = migrated;
    const std::size_t saves = store.saves.size();
    model.openProject(migrated.id);
    settle();
    EXPECT_EQ(model.error(), "The backup version or document evidence is inconsistent.");
    EXPECT_EQ(model.project()->id, previous);
    EXPECT_EQ(store.saves.size(), saves);
    EXPECT_FALSE(model.busy());
}

TEST_F(DocumentOpening, RecoverNeverRefreshesPagePositions) {
    model.recover();
    settle();
    EXPECT_EQ(model.notice(), "No saved project yet. Your work is saved locally as you edit.");

    LocalProject older = currentProject();
    PDFInspection inspection = *older.inspection;
    inspection.engineVersion = "mac-pdf-objects-0.8.0";
    older.inspection = inspection;
    store.latest = older;
    model.recover();
    EXPECT_EQ(model.stage(), "Recovering your encrypted project…");
    settle();
    EXPECT_EQ(engine.calls, 0);
    EXPECT_EQ(model.project()->id, older.id);
    EXPECT_EQ(model.notice(), "Recovered from encrypted storage on this computer.");

    store.openFailure = "The project key is missing from your keyring.";
    model.recover();
    settle();
    EXPECT_EQ(model.error(), "The project key is missing from your keyring.");
}

class RestoringBackups : public DocumentOpening {
protected:
    LocalProject archived = currentProject({node("first", "Document")}, "archived.pdf");

    QUrl writeBackup(const std::string& passphrase = "correct horse") {
        folder.write("backup.pelorinbackup",
                     std::string(textView(PortableProject::seal(archived, passphrase, clock))));
        return QUrl::fromLocalFile(
            QString::fromStdString((folder / "backup.pelorinbackup").string()));
    }
};

TEST_F(RestoringBackups, RestoreAsANewProject) {
    engine.inspection = *archived.inspection;
    auto restored = model.restoreBackup(writeBackup(), "correct horse");
    EXPECT_EQ(model.stage(), "Restoring your encrypted project…");
    settle();
    EXPECT_EQ(sentenceOf(restored), "success");
    ASSERT_TRUE(model.project());
    EXPECT_NE(model.project()->id, archived.id);
    EXPECT_EQ(model.project()->filename, "archived.pdf");
    EXPECT_EQ(store.saves.size(), 1u);
    EXPECT_TRUE(model.saved());
    EXPECT_EQ(model.notice(), "Restored as a new project. Validate again and repeat the "
                              "applicable review before distributing the PDF.");
}

// A backup an earlier engine inspected is restored with its plan carried over, not refused.
TEST_F(RestoringBackups, AnOlderEnginesBackupIsRestoredWithItsPlanCarriedOver) {
    EarlierReading reading;
    archived = reading.project;
    engine.inspection = reading.fresh;
    auto restored = model.restoreBackup(writeBackup(), "correct horse");
    settle();
    EXPECT_EQ(sentenceOf(restored), "success");
    ASSERT_TRUE(model.project());
    EXPECT_NO_THROW(
        StructurePlan::validate(*model.project()->edits.structure, *model.project()->inspection));
    EXPECT_EQ(model.notice(), std::string(carriedOverNotice) +
                                  " Restored as a new project. Validate again and repeat the "
                                  "applicable review before distributing the PDF.");
}

TEST_F(RestoringBackups, RefusalsAndFailures) {
    model.setAgentControlEnabled(true);
    EXPECT_EQ(sentenceOf(model.restoreBackup(writeBackup(), "correct horse")),
              "Wait for the current operation before restoring a backup.");
    model.setAgentControlEnabled(false);

    const auto large = folder / "large.pelorinbackup";
    makeSparse(large, 536'870'912);
    auto tooLarge =
        model.restoreBackup(QUrl::fromLocalFile(QString::fromStdString(large.string())), "x");
    settle();
    EXPECT_EQ(sentenceOf(tooLarge), "Choose a portable project backup smaller than 512 MB.");

    engine.inspection = *archived.inspection;
    engine.inspection.sha256 = std::string(64, '0');
    auto mismatch = model.restoreBackup(writeBackup(), "correct horse");
    settle();
    EXPECT_EQ(sentenceOf(mismatch), "The restored PDF identity could not be verified.");

    auto wrong = model.restoreBackup(writeBackup(), "wrong passphrase");
    settle();
    EXPECT_NE(sentenceOf(wrong), "success");
    EXPECT_FALSE(model.project() || model.busy() || model.error() || model.notice());
    EXPECT_TRUE(store.saves.empty());
}

} // namespace
} // namespace pelorin::test
