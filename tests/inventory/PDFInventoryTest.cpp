/*
 * Checks how a folder of PDFs becomes a ranked list and then CSV text. The walk runs first on real
 * temporary folders, where links, a pipe and sparse files can exist, then on a folder tree held in
 * memory, which can refuse a listing, hold thousands of names and record what was asked for. A
 * walk yields accepted paths, refused entries and a truncated flag. Later tests build entries from
 * hand-made inspections, so scores, paths, order and text are compared with exact values without
 * running an engine.
 */
#include "core/batch/PDFInventory.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFInspection.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <locale>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// Keeps the order of the input, so comparisons made through it check the order of the walk as well
// as its content.
std::vector<std::string> relativePaths(const std::vector<fs::path>& files, const fs::path& root) {
    std::vector<std::string> paths;
    for (const fs::path& file : files)
        paths.push_back(PDFInventory::relativePath(file, root));
    return paths;
}

// ---- Walk over a real folder -----------------------------------------------------------------

TEST(PDFInventoryWalk, FindsRegularPdfsInNameOrderThenSubfoldersLastFirst) {
    test::TemporaryFolder root;
    for (const char* name :
         {"x.pdf", "U.PDF", "a.pdf.txt", "file 10.pdf", "file 2.pdf", ".hidden.pdf",
          ".secret/in.pdf", "A/a1.pdf", "B/b1.pdf", "B/Deeper/d.pdf"})
        root.write(name, "%PDF-1.7");
    // The links and the pipe have names that would pass, so only their kind can keep them out.
    // Following C would list a1.pdf a second time as C/a1.pdf.
    fs::create_symlink(root / "x.pdf", root / "link.pdf");
    fs::create_directory_symlink(root / "A", root / "C");
    // Opening a pipe for reading blocks until a writer appears, so a walk that opened this one
    // would hang.
    ASSERT_EQ(::mkfifo((root / "pipe.pdf").c_str(), 0600), 0);

    const auto discovery = PDFInventory::discover(root.path(), 6, [] { return false; });

    // Names compare without case and with digits as numbers: 2 comes before 10, and U.PDF sits
    // between "file" and "x". A folder's own files come before its subfolders, and B is finished,
    // Deeper included, before A starts.
    EXPECT_EQ(relativePaths(discovery.files, root.path()),
              (std::vector<std::string>{"file 2.pdf", "file 10.pdf", "U.PDF", "x.pdf", "B/b1.pdf",
                                        "B/Deeper/d.pdf", "A/a1.pdf"}));
    // Hidden names, links, the pipe and the .txt file are passed over silently; they do not become
    // refused entries.
    EXPECT_TRUE(discovery.refused.empty());
    EXPECT_FALSE(discovery.truncated);
}

TEST(PDFInventoryWalk, SizeLimitIsReadFromTheListingOfSparseFiles) {
    test::TemporaryFolder root;
    // Growing an empty file sets its length without writing the data, so a file at the size limit
    // costs almost nothing to make.
    const auto sparse = [&](const std::string& name, std::int64_t size) {
        root.write(name, "");
        fs::resize_file(root / name, static_cast<std::uintmax_t>(size));
    };
    // The limit is inclusive: a file of exactly maximumBytes is accepted and one byte more is
    // refused.
    sparse("edge.pdf", DocumentLimits::maximumBytes);
    sparse("over.pdf", DocumentLimits::maximumBytes + 1);

    // Depth 0 still lists the root itself; it only keeps the walk out of subfolders.
    const auto discovery = PDFInventory::discover(root.path(), 0, [] { return false; });

    EXPECT_EQ(relativePaths(discovery.files, root.path()), std::vector<std::string>{"edge.pdf"});
    ASSERT_EQ(discovery.refused.size(), 1u);
    const InventoryEntry& over = discovery.refused.front();
    EXPECT_EQ(over.relativePath, "over.pdf");
    EXPECT_EQ(over.sizeBytes, DocumentLimits::maximumBytes + 1);
    EXPECT_EQ(over.refusal, "Larger than the 250 MB limit, so it was not read.");
    EXPECT_EQ(over.score, 0);
    // Pages stay unset because the file was never inspected, which is different from a count of
    // zero.
    EXPECT_FALSE(over.pages);
}

TEST(PDFInventoryWalk, DepthLimitTruncates) {
    test::TemporaryFolder root;
    root.write("1/2/3/4/5/6/six.pdf", "%PDF");
    struct Case {
        int depth;
        bool seventhLevel;
        std::size_t files;
        bool truncated;
    };
    // The cases share one folder and their order matters: seven.pdf, once written, stays for the
    // later cases. At depth 6 the sixth folder is still read, and truncated turns true only when a
    // seventh exists below it. At depth 0 folder "1" is already too deep, so no file is found.
    for (const Case& c : {Case{6, false, 1, false}, Case{6, true, 1, true}, Case{7, true, 2, false},
                          Case{0, false, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " seventh " << c.seventhLevel);
        if (c.seventhLevel)
            root.write("1/2/3/4/5/6/7/seven.pdf", "%PDF");
        const auto discovery = PDFInventory::discover(root.path(), c.depth, [] { return false; });
        EXPECT_EQ(discovery.files.size(), c.files);
        EXPECT_EQ(discovery.truncated, c.truncated);
    }
}

TEST(PDFInventoryWalk, MissingRootOrFileRootFailsWithItsSentence) {
    test::TemporaryFolder root;
    root.write("file.pdf", "%PDF");
    for (const fs::path& chosen : {root / "missing", root / "file.pdf"}) {
        // Caught by hand, not with EXPECT_THROW, so that the sentence shown to the user can be
        // compared too.
        try {
            PDFInventory::discover(chosen, 6, [] { return false; });
            ADD_FAILURE() << chosen;
        } catch (const LocalError& error) {
            EXPECT_EQ(error.sentence(), "That folder could not be read. Choose it again.");
        }
    }
}

// ---- Walk through a scripted lister ----------------------------------------------------------

// A folder tree in memory; a folder absent from `folders` cannot be listed.
class ScriptedLister final : public FolderLister {
public:
    std::map<fs::path, std::vector<ListedItem>> folders;
    // Folders in the order they were asked for, including those whose listing then failed.
    std::vector<fs::path> listed;

    std::vector<ListedItem> list(const fs::path& folder) override {
        // Recorded before the lookup, so a refused folder also leaves a trace.
        listed.push_back(folder);
        const auto found = folders.find(folder);
        if (found == folders.end())
            throw std::system_error(std::make_error_code(std::errc::permission_denied));
        return found->second;
    }
};

// The default size of 10 is far below the limit, so a test sets a size only when the size matters.
ListedItem pdfItem(const std::string& name, std::uint64_t size = 10) {
    return {name, ListedItem::Kind::regularFile, size};
}

ListedItem folderItem(const std::string& name) {
    return {name, ListedItem::Kind::directory, 0};
}

TEST(PDFInventoryWalk, UnreadableSubfolderIsOneRefusedEntryAndUnreadableRootFails) {
    ScriptedLister lister;
    // "locked" has no entry of its own in the map, so listing it throws. The item with neither
    // kind nor size ends up in neither list.
    lister.folders["/r"] = {folderItem("locked"), pdfItem("a.pdf"),
                            ListedItem{"unknown.pdf", std::nullopt, std::nullopt}};
    const auto discovery = PDFInventory::discover(
        "/r", 6, [] { return false; }, lister);
    EXPECT_EQ(relativePaths(discovery.files, "/r"), std::vector<std::string>{"a.pdf"});
    ASSERT_EQ(discovery.refused.size(), 1u);
    EXPECT_EQ(discovery.refused[0].relativePath, "locked");
    EXPECT_EQ(discovery.refused[0].sizeBytes, 0);
    EXPECT_EQ(discovery.refused[0].refusal, "This folder could not be read.");

    // With no folders at all even the root cannot be listed. That fails the whole walk, since
    // there would be nothing to show beside a refused entry.
    ScriptedLister empty;
    EXPECT_THROW(PDFInventory::discover(
                     "/r", 6, [] { return false; }, empty),
                 LocalError);
}

TEST(PDFInventoryWalk, FileLimitStopsAtTheFirstPdfPastIt) {
    struct Case {
        std::size_t pdfs;
        std::uint64_t lastSize;
        bool truncated;
    };
    // One byte past the size limit, so this last file would be refused on its size if the walk
    // still looked at it.
    const auto over = static_cast<std::uint64_t>(DocumentLimits::maximumBytes) + 1;
    // Exactly 2000 files are not a truncation; the 2001st is. In the third case that file is
    // oversized, yet it stops the walk in the same way and is not reported as refused.
    for (const Case& c : {Case{2000, 10, false}, Case{2001, 10, true}, Case{2001, over, true}}) {
        SCOPED_TRACE(c.pdfs);
        ScriptedLister lister;
        auto& items = lister.folders["/r"];
        for (std::size_t i = 1; i <= c.pdfs; ++i)
            items.push_back(
                pdfItem("f" + std::to_string(i) + ".pdf", i == c.pdfs ? c.lastSize : 10));
        // An empty subfolder is still waiting when the limit is reached. In the first case it must
        // not count as truncation, because it holds no further PDF. It needs its own map entry, or
        // it would be reported as unreadable.
        items.push_back(folderItem("z"));
        lister.folders["/r/z"] = {};
        const auto discovery = PDFInventory::discover(
            "/r", 6, [] { return false; }, lister);
        EXPECT_EQ(discovery.files.size(), 2000u);
        // The names are not padded, so this also relies on number order: in plain text order f999
        // would come last.
        EXPECT_EQ(discovery.files.back(), fs::path("/r/f2000.pdf"));
        EXPECT_TRUE(discovery.refused.empty());
        EXPECT_EQ(discovery.truncated, c.truncated);
    }
}

TEST(PDFInventoryWalk, CancellationIsAskedBeforeEachFolder) {
    ScriptedLister lister;
    lister.folders["/r"] = {folderItem("a")};
    lister.folders["/r/a"] = {pdfItem("a.pdf")};
    int asked = 0;
    // The first question, before /r, is answered no and the second, before /r/a, yes. The walk
    // therefore throws with only the root listed.
    EXPECT_THROW(PDFInventory::discover(
                     "/r", 6, [&] { return ++asked == 2; }, lister),
                 CancellationError);
    EXPECT_EQ(lister.listed, std::vector<fs::path>{"/r"});
}

// ---- Entries and ranking ---------------------------------------------------------------------

Finding check(const std::string& id, const std::string& status) {
    Finding finding;
    finding.id = id;
    // Title and detail get different prefixes, so a reason line shows which field each part came
    // from.
    finding.title = "T-" + id;
    finding.status = status;
    finding.detail = "D-" + id;
    return finding;
}

PDFInspection inspection(std::vector<Finding> checks, std::int64_t pages,
                         std::vector<std::string> barriers = {}) {
    PDFInspection result;
    result.checks = std::move(checks);
    result.pageCount = pages;
    result.repairBarriers = std::move(barriers);
    // Two times 1,048,576 bytes, which the CSV prints as 2.0.
    result.sizeBytes = 2'097'152;
    return result;
}

TEST(PDFInventoryEntry, ScoresFailingChecksBarriersAndPages) {
    const auto scored = PDFInventory::entry(
        "/r/a.pdf", "/r",
        inspection({check("forms", "fail"), check("tags", "fail"), check("custom", "fail"),
                    check("title", "FAIL"), check("language", "pass")},
                   100, {"Encrypted.", "Signed."}));
    // 40 for tags, 20 for barriers, 15 for forms, 5 for custom and 100 / 25 = 4 for pages make 84.
    // Two barriers still add 20 once, and the status "FAIL" in capitals adds nothing because the
    // match is exact.
    EXPECT_EQ(scored.score, 84);
    EXPECT_EQ(scored.pages, 100);
    EXPECT_EQ(scored.sizeBytes, 2'097'152);
    EXPECT_FALSE(scored.refusal);
    // The reasons run from most points to fewest, not in the order of the checks, and both barrier
    // texts are joined in one line.
    EXPECT_EQ(scored.reasons, (std::vector<std::string>{
                                  "T-tags (+40): D-tags",
                                  "Repair is refused here (+20): Encrypted. Signed.",
                                  "T-forms (+15): D-forms",
                                  "T-custom (+5): D-custom",
                                  "100 pages (+4)",
                              }));

    // A file without findings still gets a sentence and its page line, so the reasons are not
    // empty: 10 / 25 gives +0.
    const auto clean = PDFInventory::entry("/r/b.pdf", "/r", inspection({}, 10));
    EXPECT_EQ(clean.score, 0);
    EXPECT_EQ(clean.reasons,
              (std::vector<std::string>{"No failing local checks. Human review is still required.",
                                        "10 pages (+0)"}));
}

TEST(PDFInventoryEntry, PageBonusIsOnePer25PagesUpTo20) {
    // With no checks and no barriers the score is the page bonus alone. Division drops the
    // remainder, so 499 pages give 19, and 5000 pages would give 200 without the cap.
    for (const auto& [pages, bonus] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {24, 0}, {25, 1}, {499, 19}, {500, 20}, {5000, 20}}) {
        EXPECT_EQ(PDFInventory::entry("/r/a.pdf", "/r", inspection({}, pages)).score, bonus)
            << pages;
    }
}

TEST(PDFInventoryPaths, RelativePathFollowsTheNormalisedRoot) {
    struct Case {
        const char* url;
        const char* root;
        const char* expected;
    };
    // A file outside the root falls back to its bare name. /rx begins with the text "/r" but is
    // another folder, so the comparison must go by path parts. In the last case both sides are
    // normalised before they are compared.
    for (const Case& c :
         {Case{"/r/a/b.pdf", "/r", "a/b.pdf"}, Case{"/r/a/b.pdf", "/r/", "a/b.pdf"},
          Case{"/docs/b.pdf", "/", "docs/b.pdf"}, Case{"/other/b.pdf", "/r", "b.pdf"},
          Case{"/rx/b.pdf", "/r", "b.pdf"}, Case{"/r/./a/../b.pdf", "/r/.", "b.pdf"}}) {
        EXPECT_EQ(PDFInventory::relativePath(c.url, c.root), c.expected) << c.url << " " << c.root;
    }
}

TEST(PDFInventoryRanking, InspectedFirstThenScorePagesAndFinderOrder) {
    const auto named = [](const std::string& path, std::int64_t score, std::int64_t pages) {
        InventoryEntry item;
        item.relativePath = path;
        item.score = score;
        item.pages = pages;
        item.reasons = {"r"};
        return item;
    };
    // Passed in with z before a and mixed among the inspected files, so the result cannot simply
    // echo the input order.
    const auto refusedZ = PDFInventory::refused("/r/z.pdf", "/r", 5, "No.");
    const auto refusedA = PDFInventory::refused("/r/a.pdf", "/r", 5, "No.");
    const auto order =
        PDFInventory::ranked({refusedZ, named("file 10.pdf", 5, 3), named("low.pdf", 1, 900),
                              refusedA, named("file 2.pdf", 5, 3), named("many.pdf", 5, 9)});
    std::vector<std::string> paths;
    for (const auto& item : order)
        paths.push_back(item.relativePath);
    // Score decides first, so low.pdf comes last of the inspected files despite its 900 pages.
    // Pages then put many.pdf ahead, and the name settles the remaining tie with 2 before 10.
    // Refused files follow, by name.
    EXPECT_EQ(paths, (std::vector<std::string>{"many.pdf", "file 2.pdf", "file 10.pdf", "low.pdf",
                                               "a.pdf", "z.pdf"}));
}

// A locale whose numbers use a decimal comma, as a German desktop would have.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(PDFInventoryCsv, GoldenTextWithGuardsQuotesAndRefusedCells) {
    // The locale owns the new facet and deletes it with its last user. The call returns the old
    // global locale, which is kept to be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale(), new DecimalComma));
    auto scored =
        PDFInventory::entry("/r/-minus.pdf", "/r", inspection({check("tags", "fail")}, 30));
    // Replaces the tags reason with text holding quotes, to show them doubled in the cell. The
    // score stays 40 + 1 = 41.
    scored.reasons.front() = "Say \"hi\"";
    // The path starts with "sub", so the "=" gets no guarding apostrophe; only the first character
    // of the whole cell counts, as with "-minus.pdf".
    const auto plain = PDFInventory::entry("/r/sub/=plain.pdf", "/r", inspection({}, 3));
    const auto refusedFile =
        PDFInventory::refused("/r/big.pdf", "/r", 262'144'001, PDFInventory::sizeRefusal());
    const auto refusedFolder =
        PDFInventory::refused("/r/locked", "/r", 0, "This folder could not be read.");

    // Given in reverse, because csv does the ranking itself.
    const std::string text = PDFInventory::csv({refusedFolder, plain, refusedFile, scored});
    // The global locale belongs to the whole process, so it is restored before the comparisons and
    // later tests.
    std::locale::global(previous);

    // Rows end in CRLF. Refused rows leave rank, pages and score empty instead of writing zero,
    // and 262,144,001 bytes round to 250.0.
    EXPECT_EQ(
        text,
        "Rank,Path,Pages,Size MB,Score,Status,Why\r\n"
        "1,\"'-minus.pdf\",30,2.0,41,Inspected,\"Say \"\"hi\"\" | 30 pages (+1)\"\r\n"
        "2,\"sub/=plain.pdf\",3,2.0,0,Inspected,"
        "\"No failing local checks. Human review is still required. | 3 pages (+0)\"\r\n"
        ",\"big.pdf\",,250.0,,Refused,\"Larger than the 250 MB limit, so it was not read.\"\r\n"
        ",\"locked\",,0.0,,Refused,\"This folder could not be read.\"\r\n");
    EXPECT_EQ(PDFInventory::csv({}), "Rank,Path,Pages,Size MB,Score,Status,Why\r\n");
}

} // namespace
} // namespace pelorin
