// The folder inventory sheet's state over a real temporary folder and a scripted engine: the scan
// with its progress lines and the model held busy, refused rows, cancelling, the selection across
// re-ranks, the control gates, the CSV export and the hand-over of one file to the model.

#include "Pelorin/model/batch/InventoryWorkspaceState.h"
#include "Pelorin/model/shell/BoundedFile.h"
#include "Pelorin/model/shell/ExportFile.h"
#include "core/batch/PDFInventory.h"
#include "tests/inventory/ScriptedEngine.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/storage/FaultyFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

// The engine's failure as the person reads it, shown as the refusal of a file whose content is
// "bad".
constexpr const char* engineSentence =
    "The local worker stopped or reached its time limit. Your saved work is intact.";

// Binary mode keeps line endings as they are, so an exported list can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

QUrl localUrl(const fs::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// Which of the sheet's controls may act.
struct InventoryGates {
    // The tests fill these by position, so the order here is the order of the five values in every
    // expectation. The defaulted comparison checks all the gates at once, including those that
    // should not have changed.
    bool close, choose, scanAgain, exportList, open;
    friend bool operator==(const InventoryGates&, const InventoryGates&) = default;
};

// Runs the sheet's state without any widgets. A test answers the folder and save panels by hand
// and decides with settle() when the waiting work runs, so it can look at the state in between.
class InventoryStateTest : public ModelFixture {
protected:
    // What the state works with is declared above it, so all of it exists when the state is built
    // and outlives it. The scan reads through the real file system, while exports go through the
    // faulty one, so a write can be made to fail without disturbing a scan.
    TemporaryFolder folder;
    ScriptedEngine scripted;
    FaultyFileSystem files;
    int closed = 0;
    InventoryWorkspaceState state{model,
                                  panels,
                                  std::make_shared<const InventoryScanner>(
                                      scripted, FileSystem::real(), FolderLister::real()),
                                  files,
                                  executor,
                                  [this] { ++closed; }};
    // Every progress line the sheet showed, in order, without repeats.
    std::vector<std::string> progressLines;

    // The state signals any change, not just one of progress. Comparing with the last line keeps
    // the record to real steps.
    void SetUp() override {
        QObject::connect(&state, &InventoryWorkspaceState::changed, [this] {
            if (progressLines.empty() || progressLines.back() != state.progress())
                progressLines.push_back(state.progress());
        });
    }

    // Chooses `chosen` in the folder panel; the scan starts but does not run yet.
    void choose(const fs::path& chosen) {
        state.choose();
        ASSERT_TRUE(panels.chosen);
        // The callback is taken out before it is called. The slot is empty afterwards, so the
        // assertion above proves on the next call that a new panel was opened.
        std::exchange(panels.chosen, nullptr)(localUrl(chosen));
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> paths;
        for (const InventoryEntry& entry : state.entries())
            paths.push_back(entry.relativePath + (entry.isRefused() ? " (refused)" : ""));
        return paths;
    }
    // Shared by every ending, good or bad: a scan that left the model busy or a stage set would
    // block the main window.
    void expectIdle() const {
        EXPECT_FALSE(state.running());
        EXPECT_FALSE(model.busy());
        EXPECT_EQ(model.stage(), "");
    }
};

TEST_F(InventoryStateTest, ScansTheChosenFolderWithProgressAndRefusesWhatTheEngineRejects) {
    folder.write("a.pdf", "30");
    folder.write("b.pdf", "bad");
    folder.write("sub/c.pdf", "600");

    choose(folder.path());
    EXPECT_EQ(panels.message.toStdString(),
              "Choose a folder to scan locally. Its PDFs are read but never changed.");
    EXPECT_EQ(panels.prompt, "Scan folder");
    // From here to settle() the scan has started but not run. The grant is held and the model is
    // busy already, so nothing else can begin in that gap.
    ASSERT_TRUE(state.grant());
    EXPECT_EQ(state.grant()->url(), folder.path());
    EXPECT_TRUE(state.running());
    EXPECT_TRUE(model.busy());
    EXPECT_EQ(model.stage(), "Scanning a folder locally…");
    EXPECT_FALSE(state.canClose());

    settle();
    // The leading empty line comes from a change signalled before the scan had any progress text.
    // The rest runs from the walk through the three files to the finish.
    EXPECT_EQ(progressLines, (std::vector<std::string>{"", "Finding PDFs…", "Inspecting 1 of 3",
                                                       "Inspecting 2 of 3", "Inspecting 3 of 3",
                                                       "Finished 3 of 3"}));
    expectIdle();
    // The ranking is not alphabetical: sub/c.pdf with 600 comes before a.pdf with 30, and the
    // refused file is last.
    EXPECT_EQ(listed(), (std::vector<std::string>{"sub/c.pdf", "a.pdf", "b.pdf (refused)"}));
    EXPECT_EQ(state.entries()[2].refusal, engineSentence);
    EXPECT_EQ(state.summary(),
              "2 inspected \u00B7 1 refused. Nothing is saved or changed in the folder.");
    EXPECT_FALSE(state.truncated());
    EXPECT_FALSE(state.error());

    // A refused row can be selected but not opened.
    state.setSelected("b.pdf");
    ASSERT_TRUE(state.selectedEntry());
    EXPECT_FALSE(state.canOpen());
    state.setSelected("sub/c.pdf");
    EXPECT_TRUE(state.canOpen());
}

// The same state is used for both scans, so the second also shows that a failure clears the
// progress left by the first.
TEST_F(InventoryStateTest, AFolderWithoutPDFsAndAnUnreadableFolderEndIdle) {
    choose(folder.path());
    settle();
    EXPECT_EQ(state.progress(), "Finished 0 of 0");
    EXPECT_EQ(state.summary(),
              "0 inspected \u00B7 0 refused. Nothing is saved or changed in the folder.");
    // A scan that found nothing leaves no rows to write, so export stays closed even though it
    // finished.
    EXPECT_FALSE(state.canExport());
    expectIdle();

    choose(folder / "gone");
    settle();
    EXPECT_EQ(state.error(), "That folder could not be read. Choose it again.");
    EXPECT_EQ(state.progress(), "");
    EXPECT_TRUE(state.entries().empty());
    expectIdle();
}

TEST_F(InventoryStateTest, CancellingKeepsWhatWasInspected) {
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        folder.write(name, "1");

    // During the walk: nothing is listed.
    choose(folder.path());
    // The cancel comes before the scan has had a chance to run, so settle() finds it already
    // cancelled and the engine is never called.
    state.cancel();
    settle();
    EXPECT_TRUE(state.entries().empty());
    EXPECT_EQ(state.progress(), "Cancelled. Files already inspected remain listed.");
    EXPECT_EQ(scripted.calls, 0);
    expectIdle();

    // While the third file is inspected: the first two stay listed and ranked, the third is not.
    scripted.during = [this](int call, CancellationFlag&) {
        if (call == 3)
            state.cancel();
    };
    // Scanning again uses the folder already granted, so no panel has to be answered.
    state.scan();
    settle();
    EXPECT_EQ(listed(), (std::vector<std::string>{"a.pdf", "b.pdf"}));
    EXPECT_EQ(state.progress(), "Cancelled. Files already inspected remain listed.");
    EXPECT_FALSE(state.error());
    expectIdle();
}

TEST_F(InventoryStateTest, TheSelectionFollowsItsFileAsTheListReranks) {
    folder.write("a.pdf", "10");
    folder.write("b.pdf", "100");
    folder.write("c.pdf", "600");
    // Once "a.pdf" is listed alone, the person selects it; the larger files rank above it later.
    scripted.during = [this](int call, CancellationFlag&) {
        // Call 2 begins when a.pdf is done and b.pdf is under way. deliver() passes on what the
        // scan has sent so far. Without it the list could not be relied on to show a.pdf yet.
        if (call == 2) {
            deliver();
            ASSERT_EQ(listed(), std::vector<std::string>{"a.pdf"});
            state.setSelected("a.pdf");
        }
    };
    choose(folder.path());
    settle();
    // By page count the order becomes 600, 100, 10, so a.pdf moves from first place to third. A
    // selection kept by row number would now point at c.pdf.
    EXPECT_EQ(listed(), (std::vector<std::string>{"c.pdf", "b.pdf", "a.pdf"}));
    EXPECT_EQ(state.selected(), "a.pdf");
    ASSERT_TRUE(state.selectedEntry());
    EXPECT_EQ(state.selectedEntry()->pages, 10);

    // A new scan starts from an empty list and no selection.
    state.scan();
    // Checked before settle(): the old rows go the moment the scan starts, not when its first
    // results arrive.
    EXPECT_TRUE(state.entries().empty());
    EXPECT_FALSE(state.selected());
    // Lets this last scan finish before the fixture is taken down.
    settle();
}

TEST_F(InventoryStateTest, ControlsFollowTheScanTheModelAndAgentControl) {
    folder.write("a.pdf", "1");
    folder.write("deep/b.pdf", "1");
    // Reads the gates afresh on each call, in the order of the struct's fields.
    const auto gates = [this] {
        return InventoryGates{state.canClose(), state.canChoose(), state.canScanAgain(),
                              state.canExport(), state.canOpen()};
    };
    EXPECT_EQ(gates(), (InventoryGates{true, true, false, false, false})) << "no folder yet";

    choose(folder.path());
    EXPECT_EQ(gates(), (InventoryGates{false, false, false, false, false})) << "scanning";
    // Refused while the scan runs, so the value stays at 6 and the depth shown matches the one
    // being scanned.
    state.setDepth(0);
    EXPECT_EQ(state.depth(), 6) << "the depth waits for the scan";
    settle();
    state.setSelected("a.pdf");
    EXPECT_EQ(gates(), (InventoryGates{true, true, true, true, true}))
        << "scanned, a file selected";

    model.setAgentControlEnabled(true);
    // Agent control closes what would start work or change the document: choosing, scanning and
    // opening. Closing the sheet and exporting the finished list stay possible.
    EXPECT_EQ(gates(), (InventoryGates{true, false, false, true, false})) << "under agent control";
    state.scan();
    EXPECT_FALSE(state.running()) << "no scan under agent control";
    model.setAgentControlEnabled(false);

    // Depth 0 lists the chosen folder alone; the depth is held within what the walk offers.
    state.setDepth(0);
    EXPECT_EQ(state.depthLabel(), "Subfolder depth: 0");
    EXPECT_FALSE(state.running()) << "changing the depth starts nothing";
    state.scan();
    settle();
    EXPECT_EQ(listed(), std::vector<std::string>{"a.pdf"});
    // deep/b.pdf lies one level below the limit, so it is missing and the result is marked as cut
    // short. The person can then tell this list from a complete one.
    EXPECT_TRUE(state.truncated());
    // A depth over the maximum is held at the maximum, not ignored.
    state.setDepth(13);
    EXPECT_EQ(state.depth(), PDFInventory::maximumDepth);
}

TEST_F(InventoryStateTest, ACancelledPanelKeepsTheGrantAndASecondFolderReplacesIt) {
    folder.write("one/a.pdf", "1");
    folder.write("two/b.pdf", "1");
    choose(folder / "one");
    settle();
    // This copy keeps the first grant alive, so its use count can be checked at the end.
    const auto first = state.grant();

    state.choose();
    // An empty answer means the panel was cancelled. It must leave the grant and the list as they
    // are.
    std::exchange(panels.chosen, nullptr)(std::nullopt);
    EXPECT_EQ(state.grant(), first);
    EXPECT_EQ(listed(), std::vector<std::string>{"a.pdf"});

    choose(folder / "two");
    // The old folder's rows go as soon as the new one is chosen, so they never appear under the
    // new folder's name.
    EXPECT_TRUE(state.entries().empty());
    settle();
    EXPECT_EQ(listed(), std::vector<std::string>{"b.pdf"});
    EXPECT_EQ(state.grant()->url(), folder / "two");
    // If the state still held the first grant the count would be 2, and access to a folder no
    // longer in use would be kept.
    EXPECT_EQ(first.use_count(), 1) << "only this test still holds the first grant";
}

TEST_F(InventoryStateTest, ExportsTheRankedListReplacingTheDestinationAtomically) {
    folder.write("in/a.pdf", "30");
    folder.write("in/b.pdf", "bad");
    choose(folder / "in");
    settle();
    // The target lies beside the scanned folder, not in it. It is a link to elsewhere.csv, so
    // writing through it would change a file the person never picked.
    const fs::path target = folder / "out.csv";
    folder.write("elsewhere.csv", "keep");
    fs::create_symlink(folder / "elsewhere.csv", target);

    state.exportCsv();
    ASSERT_TRUE(panels.savePanel);
    EXPECT_EQ(panels.savePanel->type, SaveFileType::csv);
    EXPECT_EQ(panels.savePanel->proposedName, "PDF inventory.csv");
    std::exchange(panels.chosen, nullptr)(std::nullopt);
    settle();
    EXPECT_FALSE(state.notice()) << "a cancelled panel writes nothing";

    state.exportCsv();
    std::exchange(panels.chosen, nullptr)(localUrl(target));
    settle();
    EXPECT_EQ(state.notice(), "Inventory saved locally.");
    EXPECT_FALSE(fs::is_symlink(target)) << "the link is replaced, not written through";
    // The file has to match the listed entries exactly, in their ranked order and with the refused
    // row included.
    EXPECT_EQ(readText(target), PDFInventory::csv(state.entries()));
    EXPECT_EQ(readText(folder / "elsewhere.csv"), "keep");

    // A failed write keeps the destination and the notice, and says what to do.
    files.fail(FaultyFileSystem::Operation::rename);
    // The export above replaced the link, so this writes to an ordinary file and elsewhere.csv is
    // not involved.
    folder.write("out.csv", "old list");
    state.exportCsv();
    std::exchange(panels.chosen, nullptr)(localUrl(target));
    settle();
    EXPECT_EQ(state.error(), exportFailedSentence);
    EXPECT_EQ(state.notice(), "Inventory saved locally.");
    EXPECT_EQ(readText(target), "old list");
    // The three entries are the folder "in", elsewhere.csv and out.csv. A fourth would be a
    // leftover from the failed write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3)
        << "no temporary file is left beside it";
}

TEST_F(InventoryStateTest, OpeningClosesTheSheetAndHandsTheFileToTheModel) {
    folder.write("a.pdf", "1");
    folder.write("b.pdf", "1");
    choose(folder.path());
    settle();
    // This engine comes from ModelFixture and serves the model when it opens a file. The scripted
    // one serves only the scan.
    engine.inspection.pageCount = 1;

    state.setSelected("a.pdf");
    state.open();
    // Checked before settle(): the sheet closes first and the file is opened afterwards, so the
    // result appears in the main window.
    EXPECT_EQ(closed, 1);
    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "a.pdf");
    EXPECT_FALSE(model.error());

    // A file gone since the scan: the failure reaches the main window's error alert.
    fs::remove(folder / "b.pdf");
    state.setSelected("b.pdf");
    state.open();
    EXPECT_EQ(closed, 2);
    settle();
    EXPECT_EQ(model.error(), unreadableSentence);
    // A failed open leaves the document that was already open in place.
    EXPECT_EQ(model.project()->filename, "a.pdf");
}

TEST_F(InventoryStateTest, ASheetTornDownDuringItsScanHandsTheModelBack) {
    folder.write("a.pdf", "1");
    // A second state is built over the same model so that it can be destroyed in the middle of a
    // scan. The fixture's own state stays idle.
    auto doomed = std::make_unique<InventoryWorkspaceState>(
        model, panels,
        std::make_shared<const InventoryScanner>(scripted, FileSystem::real(),
                                                 FolderLister::real()),
        files, executor, [] {});
    doomed->choose();
    std::exchange(panels.chosen, nullptr)(localUrl(folder.path()));
    ASSERT_TRUE(model.busy());
    // Destroyed while its scan is still waiting. The work that settle() runs next must not touch
    // the state that has gone.
    doomed.reset();
    settle();
    EXPECT_EQ(scripted.calls, 0) << "the scan was cancelled";
    // The busy mark was set for the scan, and no state is left to clear it later. If it stayed,
    // the model would refuse work for good.
    EXPECT_FALSE(model.busy());
}

} // namespace
} // namespace pelorin::test
