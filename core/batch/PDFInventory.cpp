/*
 * Finds the PDFs below a folder, scores those that were inspected and writes the outcome as a
 * ranked table. discover returns the paths to inspect together with finished entries for what it
 * refused; entry turns one inspection into a score with its reasons. Both kinds of entry name
 * their item through relativePath and can be sorted together by ranked. csv calls ranked itself,
 * so its caller may pass entries in any order.
 */
#include "core/batch/PDFInventory.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/batch/FinderOrder.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace pelorin::PDFInventory {

namespace {

constexpr std::int64_t bytesPerMiB = 1'048'576;

// Points of a failing machine check; checks the table lacks weigh 5.
std::int64_t checkWeight(const std::string& id) {
    static const std::map<std::string, std::int64_t, std::less<>> weights{
        {"tags", 40},     {"alternatives", 15}, {"forms", 15},        {"title", 10},
        {"language", 10}, {"headings", 5},      {"button-states", 5}, {"formulas", 5},
    };
    const auto found = weights.find(id);
    return found == weights.end() ? 5 : found->second;
}

// The standardised path without trailing slashes, except for the file system root itself.
std::string standardisedPath(const std::filesystem::path& path) {
    // The path is normalised as text alone, so links are not resolved and nothing has to exist on
    // disk: "/a/./b/../c/" becomes "/a/c".
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool isPdfName(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    // Only ASCII letters are lowered, whatever the locale, so "Report.PDF" matches.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return extension == ".pdf";
}

bool isHiddenName(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

struct PendingFolder {
    std::filesystem::path url;
    int level = 0;
};

// A spreadsheet reads a cell that starts with one of these as a formula.
std::string guardedQuoted(const std::string& text) {
    // The apostrophe goes inside the quotes so that it becomes the first character of the cell,
    // and each inner quote is doubled as CSV requires: =A"1 becomes "'=A""1".
    std::string cell = "\"";
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell += '\'';
    for (const char c : text) {
        if (c == '"')
            cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

// One decimal with "." whatever the process locale.
std::string megabytesCell(std::int64_t sizeBytes) {
    // 1,572,864 bytes give "1.5". Even the largest 64-bit size has only 13 digits before the
    // point, so the buffer cannot run out and the error code needs no test.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer,
                      static_cast<double>(sizeBytes) / static_cast<double>(bytesPerMiB),
                      std::chars_format::fixed, 1);
    return std::string(buffer, written.ptr);
}

std::string joinedTexts(const std::vector<std::string>& texts, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            result += separator;
        result += texts[i];
    }
    return result;
}

} // namespace

std::string sizeRefusal() {
    return "Larger than the " + std::to_string(DocumentLimits::maximumBytes / bytesPerMiB) +
           " MB limit, so it was not read.";
}

// Walks the tree with an explicit stack instead of recursion. The root is level 0 and depth is the
// deepest level still listed: with depth 1 the root and its direct subfolders are read, and a
// visible folder below those only sets truncated. A folder's own files come before those of its
// subfolders, and because the last folder pushed is taken first, sibling folders are visited in
// reverse name order.
Discovery discover(const std::filesystem::path& root, int depth,
                   const std::function<bool()>& isCancelled, FolderLister& lister) {
    Discovery discovery;
    std::vector<PendingFolder> stack{{root, 0}};
    while (!stack.empty()) {
        // The folder is moved out first because pop_back destroys the element.
        const PendingFolder folder = std::move(stack.back());
        stack.pop_back();
        // Cancellation is looked at once per folder, so a listing already under way is finished
        // first. An empty function means the walk cannot be cancelled.
        if (isCancelled && isCancelled())
            throw CancellationError();
        std::vector<ListedItem> items;
        try {
            items = lister.list(folder.url);
        } catch (const std::exception&) {
            // An unreadable root ends the discovery with an error, while an unreadable subfolder
            // becomes a refused entry and the walk goes on.
            if (folder.level == 0)
                throw LocalError(std::string(unreadableRoot));
            discovery.refused.push_back(
                refused(folder.url, root, 0, std::string(unreadableFolder)));
            continue;
        }
        // finderLess treats names that differ only in case as equal; the stable sort keeps those
        // in the order the lister gave.
        std::stable_sort(items.begin(), items.end(), [](const ListedItem& a, const ListedItem& b) {
            return finderLess(a.name, b.name);
        });
        for (const ListedItem& item : items) {
            // Linux has no bundle folders, so every directory is a folder to walk.
            if (isHiddenName(item.name) || !item.kind)
                continue;
            const std::filesystem::path url = folder.url / item.name;
            if (*item.kind == ListedItem::Kind::directory) {
                if (folder.level + 1 > depth)
                    discovery.truncated = true;
                else
                    stack.push_back({url, folder.level + 1});
                continue;
            }
            if (*item.kind != ListedItem::Kind::regularFile || !isPdfName(item.name))
                continue;
            // The limit counts accepted files, not refused ones. It ends the whole walk only when
            // a further PDF turns up, so reaching the limit exactly with no PDF after it does not
            // set truncated.
            if (discovery.files.size() >= maximumFiles) {
                discovery.truncated = true;
                return discovery;
            }
            // An unknown size counts as 0. A size above INT64_MAX is capped before the cast, as it
            // could otherwise turn negative and pass the limit below.
            const auto size = static_cast<std::int64_t>(
                std::min<std::uint64_t>(item.size.value_or(0), INT64_MAX));
            if (size <= DocumentLimits::maximumBytes)
                discovery.files.push_back(url);
            else
                discovery.refused.push_back(refused(url, root, size, sizeRefusal()));
        }
    }
    return discovery;
}

// The score adds the points of the failing checks, 20 for repair barriers and the page bonus, and
// each part has its own line in the reasons. A 60-page file failing "tags" and "title" scores 40 +
// 10 + 2 = 52.
InventoryEntry entry(const std::filesystem::path& url, const std::filesystem::path& root,
                     const PDFInspection& inspection) {
    std::vector<std::pair<std::int64_t, std::string>> weighed;
    for (const Finding& check : inspection.checks) {
        if (check.status != "fail")
            continue;
        const std::int64_t points = checkWeight(check.id);
        weighed.emplace_back(points,
                             check.title + " (+" + std::to_string(points) + "): " + check.detail);
    }
    // Barriers add 20 once, however many there are; their texts are joined into one reason.
    if (!inspection.repairBarriers.empty())
        weighed.emplace_back(20, "Repair is refused here (+20): " +
                                     joinedTexts(inspection.repairBarriers, " "));
    // The heaviest reason comes first, and equal points keep the order of the inspection. At 20
    // points the barrier reason falls below a failing "tags" and above the other checks.
    std::stable_sort(weighed.begin(), weighed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    // One point for each full 25 pages, at most 20: 24 pages give 0, 60 give 2, and 500 or more
    // give 20.
    const std::int64_t pageBonus = std::min<std::int64_t>(inspection.pageCount / 25, 20);
    InventoryEntry result;
    result.url = url;
    result.relativePath = relativePath(url, root);
    result.sizeBytes = inspection.sizeBytes;
    result.pages = inspection.pageCount;
    result.score = pageBonus;
    for (auto& [points, text] : weighed) {
        result.score += points;
        result.reasons.push_back(std::move(text));
    }
    // This test has to come before the page line is added, since that line would make the list
    // non-empty even when nothing failed.
    if (result.reasons.empty())
        result.reasons.emplace_back("No failing local checks. Human review is still required.");
    result.reasons.push_back(Text::counted(inspection.pageCount, "page", "pages") + " (+" +
                             std::to_string(pageBonus) + ")");
    return result;
}

InventoryEntry refused(const std::filesystem::path& url, const std::filesystem::path& root,
                       std::int64_t size, const std::string& reason) {
    InventoryEntry result;
    result.url = url;
    result.relativePath = relativePath(url, root);
    result.sizeBytes = size;
    // Setting the refusal is what marks the entry as refused, even with an empty sentence; pages,
    // score and reasons keep their defaults.
    result.refusal = reason;
    return result;
}

std::string relativePath(const std::filesystem::path& url, const std::filesystem::path& root) {
    const std::string item = standardisedPath(url);
    std::string prefix = standardisedPath(root);
    // The root "/" already ends in the separator; every other root gets one.
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    // The prefix ends in a slash, so "/a/bc/x.pdf" is not taken to lie below "/a/b", while
    // "/a/b/c/x.pdf" gives "c/x.pdf". The root itself, or an item outside it, falls through to its
    // last name alone.
    if (item.size() > prefix.size() && item.compare(0, prefix.size(), prefix) == 0)
        return item.substr(prefix.size());
    return std::filesystem::path(item).filename().string();
}

// Inspected entries come before refused ones, then the higher score, then more pages, then the
// path. Entries made by refused share score 0 and have no pages, so among themselves the path
// decides. Sorting works on a copy unless the caller moves its list in.
std::vector<InventoryEntry> ranked(std::vector<InventoryEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const InventoryEntry& a, const InventoryEntry& b) {
                         if (a.isRefused() != b.isRefused())
                             return !a.isRefused();
                         if (a.score != b.score)
                             return a.score > b.score;
                         const std::int64_t pagesA = a.pages.value_or(0);
                         const std::int64_t pagesB = b.pages.value_or(0);
                         if (pagesA != pagesB)
                             return pagesA > pagesB;
                         return finderLess(a.relativePath, b.relativePath);
                     });
    return entries;
}

std::string csv(const std::vector<InventoryEntry>& entries) {
    std::string text = "Rank,Path,Pages,Size MB,Score,Status,Why\r\n";
    std::int64_t rank = 0;
    for (const InventoryEntry& item : ranked(entries)) {
        const bool inspected = !item.isRefused();
        // The rank advances only for inspected entries, which ranked puts first, so the numbers
        // run 1, 2, 3 without gaps and refused rows leave the cell empty.
        text += inspected ? std::to_string(++rank) : std::string();
        text += ',' + guardedQuoted(item.relativePath) + ',';
        text += item.pages ? std::to_string(*item.pages) : std::string();
        text += ',' + megabytesCell(item.sizeBytes) + ',';
        text += inspected ? std::to_string(item.score) : std::string();
        text += inspected ? ",Inspected," : ",Refused,";
        // The refusal can be read without a further test, because inspected is false only when it
        // holds a value.
        text += guardedQuoted(inspected ? joinedTexts(item.reasons, " | ") : *item.refusal);
        text += "\r\n";
    }
    return text;
}

} // namespace pelorin::PDFInventory
