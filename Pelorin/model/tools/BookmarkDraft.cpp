#include "Pelorin/model/tools/BookmarkDraft.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace pelorin::BookmarkDraft {

namespace {

// The positions of the first entry of each id.
std::unordered_map<std::string_view, std::size_t>
firstPositions(const std::vector<OutlineEntry>& entries) {
    std::unordered_map<std::string_view, std::size_t> first;
    first.reserve(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
        first.try_emplace(entries[index].id, index);
    return first;
}

// The depth of `entry` as `depth` counts it, following parents through `first`.
std::int64_t depthThrough(const std::vector<OutlineEntry>& entries,
                          const std::unordered_map<std::string_view, std::size_t>& first,
                          const OutlineEntry& entry) {
    if (!entry.parent)
        return 0;
    const std::string* current = &*entry.parent;
    std::int64_t count = 0;
    for (std::int64_t step = 0; step < maximumDepth; ++step) {
        ++count;
        const auto at = first.find(*current);
        if (at == first.end() || !entries[at->second].parent)
            break;
        current = &*entries[at->second].parent;
    }
    return count;
}

} // namespace

std::vector<Row> rows(const std::vector<OutlineEntry>& entries) {
    // The children of each parent id in list order, the top level under no id.
    std::vector<std::size_t> top;
    std::unordered_map<std::string_view, std::vector<std::size_t>> children;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].parent)
            children[*entries[index].parent].push_back(index);
        else
            top.push_back(index);
    }
    const auto first = firstPositions(entries);
    std::vector<Row> result;
    // Repeated ids list a subtree once per entry with that id; a damaged draft with many
    // repeats could list the same rows without end, so the listing stops at one row per entry
    // and level, far beyond any valid outline.
    const std::size_t limit = entries.size() * static_cast<std::size_t>(maximumDepth + 1);
    const auto visit = [&](const auto& self, const std::vector<std::size_t>& siblings,
                           std::int64_t level) -> void {
        if (level > maximumDepth)
            return;
        for (const std::size_t index : siblings) {
            if (result.size() >= limit)
                return;
            result.push_back({index, depthThrough(entries, first, entries[index])});
            const auto found = children.find(entries[index].id);
            if (found != children.end())
                self(self, found->second, level + 1);
        }
    };
    visit(visit, top, 0);
    return result;
}

std::vector<OutlineEntry> ordered(const std::vector<OutlineEntry>& entries) {
    std::vector<OutlineEntry> result;
    for (const Row& row : rows(entries))
        result.push_back(entries[row.index]);
    return result;
}

std::int64_t depth(const std::vector<OutlineEntry>& entries, const OutlineEntry& entry) {
    return depthThrough(entries, firstPositions(entries), entry);
}

std::optional<std::size_t> find(const std::vector<OutlineEntry>& entries, const std::string& id) {
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&id](const OutlineEntry& entry) { return entry.id == id; });
    if (at == entries.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - entries.begin());
}

std::vector<OutlineEntry> removed(std::vector<OutlineEntry> entries, const std::string& id) {
    const std::optional<std::size_t> at = find(entries, id);
    if (!at)
        return entries;
    const std::optional<std::string> grandparent = entries[*at].parent;
    for (OutlineEntry& entry : entries)
        if (entry.parent == id)
            entry.parent = grandparent;
    std::erase_if(entries, [&id](const OutlineEntry& entry) { return entry.id == id; });
    return entries;
}

std::vector<OutlineEntry> moved(std::vector<OutlineEntry> entries, const std::string& id,
                                int offset) {
    const std::optional<std::size_t> at = find(entries, id);
    if (!at)
        return entries;
    const std::optional<std::string> parent = entries[*at].parent;
    std::vector<std::size_t> siblings;
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (entries[index].parent == parent)
            siblings.push_back(index);
    const auto place = std::find(siblings.begin(), siblings.end(), *at) - siblings.begin();
    const auto target = place + offset;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(siblings.size()))
        return entries;
    std::swap(entries[*at], entries[siblings[static_cast<std::size_t>(target)]]);
    return entries;
}

} // namespace pelorin::BookmarkDraft
