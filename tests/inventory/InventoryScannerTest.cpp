/*
 * Scans real temporary folders with a scripted engine and compares the exact sequence of writes
 * the scanner sends out. The content of each small file tells the engine what to answer: a number
 * gives a result that ranks by size, and "bad" makes the inspection fail. ScanFixture wires the
 * scanner to a lister that mislabels special files and collects the writes, which kindsAndTexts()
 * flattens to one line each. The order of those lines is what the tests pin down: how the walk
 * came out, then progress and a re-ranked list in turn, then the end. Cancelled and failed scans
 * must reach the same closing write.
 */
#include "Pelorin/model/batch/InventoryScanner.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/model/DocumentLimits.h"
#include "tests/inventory/ScriptedEngine.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Kind = InventoryScanWrite::Kind;

// Lists the real folder but reports every item that is neither a folder nor a link as a regular
// file: the walk saw a PDF that was swapped for a FIFO before it was read.
class SwappedLister final : public FolderLister {
public:
    // Folders and links keep their kind, so the walk treats them as usual. Only the "other" kind
    // is relabelled, which lets a FIFO get past the walk and meet the check made when the file is
    // read.
    std::vector<ListedItem> list(const fs::path& folder) override {
        auto items = FolderLister::real().list(folder);
        for (ListedItem& item : items)
            if (item.kind == ListedItem::Kind::other)
                item.kind = ListedItem::Kind::regularFile;
        return items;
    }
};

// The writes pile up and a cancelled flag stays cancelled, so each scenario takes a fixture of its
// own.
struct ScanFixture {
    test::TemporaryFolder root;
    test::ScriptedEngine engine;
    SwappedLister lister;
    CancellationFlag cancellation;
    std::vector<InventoryScanWrite> writes;

    // The scanner is built for each run and used within it. The callback stores every write in the
    // member, and the caller receives a copy.
    std::vector<InventoryScanWrite> run(const fs::path& folder, int depth = 6) {
        InventoryScanner scanner(engine, FileSystem::real(), lister);
        scanner.run(folder, depth, cancellation,
                    [this](InventoryScanWrite write) { writes.push_back(std::move(write)); });
        return writes;
    }
};

// Entries are written in list order, so one string shows both the ranking and which rows were
// refused. A refused row keeps its place in the list with a mark after its path.
std::vector<std::string> kindsAndTexts(const std::vector<InventoryScanWrite>& writes) {
    std::vector<std::string> out;
    for (const auto& write : writes) {
        switch (write.kind) {
        case Kind::truncated:
            out.push_back(write.truncated ? "truncated" : "complete");
            break;
        case Kind::entries: {
            std::string line = "entries:";
            for (const auto& entry : write.entries)
                line += " " + entry.relativePath + (entry.isRefused() ? "(refused)" : "");
            out.push_back(line);
            break;
        }
        case Kind::progress:
            out.push_back("progress: " + write.text);
            break;
        case Kind::error:
            out.push_back("error: " + write.text);
            break;
        case Kind::finished:
            out.push_back("finished");
            break;
        }
    }
    return out;
}

TEST(InventoryScanner, InspectsEachFileInWalkOrderAndReranksAfterEveryFile) {
    ScanFixture scan;
    scan.root.write("a.pdf", "30");
    scan.root.write("b.pdf", "bad");
    scan.root.write("c.pdf", "600");
    scan.root.write("big.pdf", "");
    // Growing an empty file to one byte over the limit tests the boundary without the test having
    // to write that much data.
    fs::resize_file(scan.root / "big.pdf", DocumentLimits::maximumBytes + 1);
    // Opening a FIFO for reading can block until a writer appears. The scan therefore has to
    // refuse this file without waiting on it, or the test would hang.
    ASSERT_EQ(::mkfifo((scan.root / "d.pdf").c_str(), 0600), 0);

    const auto writes = scan.run(scan.root.path());

    // big.pdf is refused for its size during the walk, so it is listed first and not counted: the
    // total is 4, for a, b, c and d. When c.pdf with 600 is done it moves above a.pdf with 30. The
    // refused rows stay below both.
    EXPECT_EQ(kindsAndTexts(writes),
              (std::vector<std::string>{
                  "complete",
                  "entries: big.pdf(refused)",
                  "progress: Inspecting 1 of 4",
                  "entries: a.pdf big.pdf(refused)",
                  "progress: Inspecting 2 of 4",
                  "entries: a.pdf b.pdf(refused) big.pdf(refused)",
                  "progress: Inspecting 3 of 4",
                  "entries: c.pdf a.pdf b.pdf(refused) big.pdf(refused)",
                  "progress: Inspecting 4 of 4",
                  "entries: c.pdf a.pdf b.pdf(refused) big.pdf(refused) d.pdf(refused)",
                  "progress: Finished 4 of 4",
                  "finished",
              }));
    // The last three writes are the entries, the final progress line and the finish, so this picks
    // the final list. Index 2 is b.pdf and index 4 is d.pdf.
    const auto& last = writes[writes.size() - 3].entries;
    EXPECT_EQ(last[2].refusal, "The local worker stopped or reached its time limit. Your saved "
                               "work is intact.");
    // The size is known even for a refused file: "bad" is three bytes.
    EXPECT_EQ(last[2].sizeBytes, 3);
    EXPECT_EQ(last[4].refusal, "Choose a regular PDF, up to 250 MB and 1,000 pages.");
    // Four files were counted but only a, b and c reached the engine. The FIFO was turned away
    // before it.
    EXPECT_EQ(scan.engine.calls, 3);
}

TEST(InventoryScanner, CancelDuringTheThirdFileKeepsTheFirstTwo) {
    ScanFixture scan;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        scan.root.write(name, "1");
    // The flag is set while the third call is still running. Its result is then dropped, and d.pdf
    // is never started.
    scan.engine.during = [](int call, CancellationFlag& flag) {
        if (call == 3)
            flag.cancel();
    };

    const auto writes = kindsAndTexts(scan.run(scan.root.path()));

    // Fewer than four writes would make end() - 4 invalid, so this has to stop the test first.
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(writes.end() - 4, writes.end()),
              (std::vector<std::string>{
                  "entries: a.pdf b.pdf",
                  "progress: Inspecting 3 of 4",
                  "progress: Cancelled. Files already inspected remain listed.",
                  "finished",
              }));
    EXPECT_EQ(scan.engine.calls, 3);
}

TEST(InventoryScanner, WalkEndsWithCancellationOrTheRootsError) {
    ScanFixture cancelled;
    cancelled.root.write("a.pdf", "1");
    // The flag is already set when the scan begins, so neither a truncation write nor a list is
    // sent.
    cancelled.cancellation.cancel();
    EXPECT_EQ(kindsAndTexts(cancelled.run(cancelled.root.path())),
              (std::vector<std::string>{
                  "progress: Cancelled. Files already inspected remain listed.", "finished"}));

    // A root that cannot be read sends the error and then an empty progress line, which clears
    // whatever was shown before. The finish still follows.
    ScanFixture missing;
    EXPECT_EQ(kindsAndTexts(missing.run(missing.root / "gone")),
              (std::vector<std::string>{"error: That folder could not be read. Choose it again.",
                                        "progress: ", "finished"}));

    // An empty folder is a normal result, not an error. It still sends a list, with no entries in
    // it.
    ScanFixture empty;
    EXPECT_EQ(kindsAndTexts(empty.run(empty.root.path())),
              (std::vector<std::string>{"complete", "entries:", "progress: Finished 0 of 0",
                                        "finished"}));
}

} // namespace
} // namespace pelorin
