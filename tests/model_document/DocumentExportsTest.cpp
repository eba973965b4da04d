// Exports through the save panel: the checked PDF or a copy of the original (never written over
// the original), the evidence report in both formats, the reviewed text and the statement draft.

#include "Pelorin/model/document/PdfExport.h"
#include "Pelorin/model/shell/BoundedFile.h"
#include "Pelorin/model/shell/ExportFile.h"
#include "core/base/Hashing.h"
#include "core/evidence/AccessibilityStatementDraft.h"
#include "core/evidence/StatementHTML.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/storage/FaultyFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <fstream>
#include <iterator>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* checkedOutput = "%PDF-1.7 the checked output";
constexpr const char* keepOriginal = PdfExport::keepOriginalSentence;
constexpr const char* outputChanged = PdfExport::outputChangedSentence;
constexpr const char* elapsedStatement =
    "Elapsed active working time recorded on this computer. It is not a measurement of time saved.";

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DocumentExports : public ModelFixture {
public:
    TemporaryFolder folder;
    // The file the project was opened from, for the projects opened from a file.
    fs::path originalFile;

    // Answers the waiting save panel with `destination`, or cancels it, and runs what follows.
    void answer(std::optional<fs::path> destination) {
        ASSERT_TRUE(panels.chosen) << "no panel was shown";
        auto chosen = std::exchange(panels.chosen, {});
        chosen(destination ? std::optional(
                                 QUrl::fromLocalFile(QString::fromStdString(destination->string())))
                           : std::nullopt);
        settle();
    }

    // A project with a checked output and its evidence, opened from the library: the model
    // does not know where its original lives.
    void openValidated() {
        LocalProject project = currentProject();
        validate(project, checkedOutput);
        openStored(project);
        model.setNotice(std::nullopt);
    }

    // Opens "report.pdf" from the folder, as the open panel does, and gives it a checked output.
    void openFromFile() {
        originalFile = folder / "report.pdf";
        const std::string pdf = "%PDF-1.7 the original file";
        folder.write("report.pdf", pdf);
        engine.inspection = PDFInspection::emptyState();
        engine.inspection.sha256 = sha256(byteView(pdf));
        model.startOpen(QUrl::fromLocalFile(QString::fromStdString(originalFile.string())));
        settle();
        ASSERT_TRUE(model.project());
        LocalProject project = *model.project();
        validate(project, checkedOutput);
        model.update(project);
        settle();
    }

    // The checked output changes without a new validation.
    void changeCandidate() {
        LocalProject project = *model.project();
        project.candidate = SharedBytes(byteView(std::string("%PDF-1.7 changed since")));
        model.update(project);
        settle();
    }

    std::string originalBytes() const {
        const auto view = model.project()->original.view();
        return {view.begin(), view.end()};
    }
};

struct RefusalCase {
    const char* name;
    bool fromFile;
    // Prepares the destination; gets the test, returns the path chosen in the panel.
    std::function<fs::path(DocumentExports&)> destination;
    const char* refusal;
};

TEST_F(DocumentExports, RefusesEveryDestinationThatIsOrMayBeTheOriginal) {
    const std::vector<RefusalCase> cases{
        {"the project's name in another folder", false,
         [](DocumentExports& t) {
             fs::create_directories(t.folder / "elsewhere");
             return t.folder / "elsewhere" / "report.pdf";
         },
         keepOriginal},
        {"a symbolic link to the file it was opened from", true,
         [](DocumentExports& t) {
             fs::create_symlink(t.originalFile, t.folder / "link.pdf");
             return t.folder / "link.pdf";
         },
         keepOriginal},
        {"a copy of the original after reopening the project", false,
         [](DocumentExports& t) {
             t.folder.write("copy.pdf", t.originalBytes());
             return t.folder / "copy.pdf";
         },
         keepOriginal},
        {"a symbolic link to the original's bytes after reopening", false,
         [](DocumentExports& t) {
             t.folder.write("kept/original.pdf", t.originalBytes());
             fs::create_symlink(t.folder / "kept/original.pdf", t.folder / "link.pdf");
             return t.folder / "link.pdf";
         },
         keepOriginal},
        {"a hard link to the opened file, changed since it was opened", true,
         [](DocumentExports& t) {
             std::ofstream(t.originalFile, std::ios::binary) << "%PDF-1.7 edited elsewhere";
             fs::create_hard_link(t.originalFile, t.folder / "same.pdf");
             return t.folder / "same.pdf";
         },
         keepOriginal},
        {"a checked output that no longer matches its evidence", false,
         [](DocumentExports& t) {
             t.changeCandidate();
             return t.folder / "new.pdf";
         },
         outputChanged},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        model.setError(std::nullopt);
        model.setNotice(std::nullopt);
        if (refusal.fromFile)
            openFromFile();
        else
            openValidated();
        const fs::path destination = refusal.destination(*this);
        const std::string before = fs::exists(destination) ? contents(destination) : "";
        const std::string originalBefore = fs::exists(originalFile) ? contents(originalFile) : "";
        model.exportPDF(false);
        answer(destination);
        EXPECT_EQ(model.error(), refusal.refusal);
        EXPECT_EQ(model.notice(), std::nullopt);
        EXPECT_EQ(fs::exists(destination) ? contents(destination) : "", before);
        EXPECT_EQ(fs::exists(originalFile) ? contents(originalFile) : "", originalBefore);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
    }
}

TEST_F(DocumentExports, WritesTheCheckedOutputAndVerifiesIt) {
    openFromFile();
    const std::string before = encoded(*model.project());
    const std::size_t saves = store.saves.size();
    model.exportPDF(false);
    ASSERT_TRUE(panels.savePanel);
    EXPECT_EQ(panels.savePanel->type, SaveFileType::pdf);
    EXPECT_EQ(panels.savePanel->proposedName, "report-repaired.pdf");
    EXPECT_EQ(panels.savePanel->title, "Export repaired PDF");
    EXPECT_EQ(panels.savePanel->message,
              "This is the exact checked file. Automated checks do not establish full "
              "accessibility; human review is still required.");
    // A file of the original's size with other bytes is not the original.
    folder.write("other.pdf", std::string(originalBytes().size(), 'x'));
    answer(folder / "other.pdf");
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(model.notice(), "Repaired PDF exported. Save its report from File → Export report.");
    EXPECT_EQ(contents(folder / "other.pdf"), checkedOutput);
    EXPECT_EQ(encoded(*model.project()), before) << "exports never change the project";
    EXPECT_EQ(store.saves.size(), saves);
}

TEST_F(DocumentExports, CopiesTheOriginalWithoutValidation) {
    openStored(currentProject());
    model.exportPDF(false);
    EXPECT_FALSE(panels.savePanel) << "no checked output to export";
    model.exportPDF(true);
    ASSERT_TRUE(panels.savePanel);
    EXPECT_EQ(panels.savePanel->proposedName, "report-original-copy.pdf");
    EXPECT_EQ(panels.savePanel->title, "Save original copy");
    EXPECT_EQ(panels.savePanel->message, "Save a copy of the preserved original.");
    answer(folder / "copy.pdf");
    EXPECT_EQ(model.notice(), "Original copy saved.");
    EXPECT_EQ(contents(folder / "copy.pdf"), originalBytes());
}

TEST_F(DocumentExports, CopiesTheOriginalEvenWhenTheOutputChanged) {
    openValidated();
    changeCandidate();
    model.exportPDF(true);
    answer(folder / "copy.pdf");
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(contents(folder / "copy.pdf"), originalBytes());
}

// The panel stays open while the project changes; the export writes what it was asked for.
TEST_F(DocumentExports, WritesWhatWasTakenBeforeThePanel) {
    openValidated();
    model.exportPDF(false);
    LocalProject revalidated = *model.project();
    validate(revalidated, "%PDF-1.7 a later output");
    model.update(revalidated);
    settle();
    answer(folder / "out.pdf");
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(contents(folder / "out.pdf"), checkedOutput);
}

TEST_F(DocumentExports, AFailedWriteLeavesOnlyTheError) {
    openValidated();
    model.exportPDF(false);
    answer(folder / "missing folder" / "out.pdf");
    EXPECT_EQ(model.error(), exportFailedSentence);
    EXPECT_EQ(model.notice(), std::nullopt);
    EXPECT_FALSE(fs::exists(folder / "missing folder"));
}

TEST_F(DocumentExports, AFailedReadBackIsReported) {
    const std::string output = checkedOutput;
    const PdfExport pdf{SharedBytes(byteView(output)),
                        false,
                        "report.pdf",
                        sha256(byteView(output)),
                        sha256(byteView(std::string("original"))),
                        8,
                        std::nullopt};
    FaultyFileSystem files;
    files.fail(FaultyFileSystem::Operation::openRegular);
    try {
        pdf.write(files, folder / "out.pdf");
        FAIL() << "the read-back failure was not reported";
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), unreadableSentence);
    }
    EXPECT_EQ(contents(folder / "out.pdf"), output) << "the written file stays";
}

TEST_F(DocumentExports, WritesTheTranscriptWithEachPagesMethod) {
    LocalProject project = currentProject();
    project.transcript = LocalTranscript::make(
        "abc123",
        {TranscriptPage::make(1, "First page text", TranscriptPage::extractedMethod, std::nullopt,
                              std::nullopt),
         TranscriptPage::make(3, "Recognised\nlines", TranscriptPage::recognisedMethod, 0.9f,
                              std::vector<OCRLine>{})},
        clock);
    openStored(project);
    model.exportTranscript();
    ASSERT_TRUE(panels.savePanel);
    EXPECT_EQ(panels.savePanel->type, SaveFileType::plainText);
    EXPECT_EQ(panels.savePanel->proposedName, "Reviewed text.txt");
    answer(folder / "text.txt");
    EXPECT_EQ(model.notice(), "Reviewed text saved locally.");
    EXPECT_EQ(contents(folder / "text.txt"),
              "Pelorin local text review\n"
              "Source SHA-256: abc123\n"
              "This transcript is not a tagged PDF or a conformance result.\n"
              "\n"
              "PAGE 1 · PDF text extraction\n"
              "First page text\n"
              "\n"
              "PAGE 3 · Tesseract on-device OCR\n"
              "Recognised\nlines");
}

TEST_F(DocumentExports, ReportsCarryWorkingTimeOnlyWhenIncluded) {
    struct Case {
        const char* name;
        std::optional<ActiveWorkRecord> record;
        bool shown;
    };
    const std::vector<Case> cases{
        {"no record", std::nullopt, false},
        {"kept out of reports", ActiveWorkRecord{3600, 90, false}, false},
        {"included in reports", ActiveWorkRecord{3600, 90, true}, true},
    };
    for (const Case& work : cases) {
        for (const bool json : {true, false}) {
            SCOPED_TRACE(std::string(work.name) + (json ? " json" : " html"));
            LocalProject project = currentProject();
            validate(project, checkedOutput);
            openStored(project);
            model.exportReport(json);
            ASSERT_TRUE(panels.savePanel);
            EXPECT_EQ(panels.savePanel->type, json ? SaveFileType::json : SaveFileType::html);
            EXPECT_EQ(panels.savePanel->proposedName,
                      json ? "Accessibility report.json" : "Accessibility report.html");
            // The choice is read after the panel: the person may change it meanwhile.
            LocalProject changed = *model.project();
            changed.activeWork = work.record;
            model.update(changed);
            settle();
            const fs::path destination = folder / (json ? "report.json" : "report.html");
            answer(destination);
            EXPECT_EQ(model.notice(), "Accessibility report saved locally.");
            const std::string report = contents(destination);
            EXPECT_EQ(report.find(elapsedStatement) != std::string::npos, work.shown);
            EXPECT_EQ(report.find(project.evidence->outputSHA256) != std::string::npos, true);
        }
    }
}

TEST_F(DocumentExports, OnlyTheStatementExportWorksWhileBusy) {
    LocalProject project = currentProject();
    validate(project, checkedOutput);
    project.transcript = LocalTranscript::make("abc123", {}, clock);
    openStored(project);
    engine.prepared.emplace(SharedBytes(byteView(std::string(checkedOutput))),
                            *model.project()->evidence);
    model.startValidation();
    ASSERT_TRUE(model.busy());
    model.exportPDF(false);
    model.exportPDF(true);
    model.exportReport(true);
    model.exportTranscript();
    EXPECT_FALSE(panels.savePanel);
    const AccessibilityStatementDraft draft =
        AccessibilityStatementDraft::create(*model.project()->evidence, "report.pdf", clock);
    model.exportStatement(draft);
    ASSERT_TRUE(panels.savePanel);
    EXPECT_EQ(panels.savePanel->type, SaveFileType::html);
    EXPECT_EQ(panels.savePanel->proposedName, "Accessibility statement draft.html");
    answer(folder / "statement.html");
    EXPECT_EQ(contents(folder / "statement.html"), StatementHTML::render(draft, *project.evidence));
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_FALSE(model.busy()) << "the validation ran on";
}

TEST_F(DocumentExports, ACancelledPanelSaysNothing) {
    LocalProject project = currentProject();
    validate(project, checkedOutput);
    project.transcript = LocalTranscript::make("abc123", {}, clock);
    openStored(project);
    model.setNotice(std::nullopt);
    const AccessibilityStatementDraft draft =
        AccessibilityStatementDraft::create(*project.evidence, "report.pdf", clock);
    const std::vector<std::pair<const char*, std::function<void()>>> exports{
        {"checked output", [&] { model.exportPDF(false); }},
        {"original copy", [&] { model.exportPDF(true); }},
        {"JSON report", [&] { model.exportReport(true); }},
        {"HTML report", [&] { model.exportReport(false); }},
        {"transcript", [&] { model.exportTranscript(); }},
        {"statement", [&] { model.exportStatement(draft); }},
    };
    for (const auto& [name, start] : exports) {
        SCOPED_TRACE(name);
        start();
        answer(std::nullopt);
        EXPECT_EQ(model.notice(), std::nullopt);
        EXPECT_EQ(model.error(), std::nullopt);
        EXPECT_EQ(executor.pending(), 0u);
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

} // namespace
} // namespace pelorin::test
