#include "Pelorin/model/tools/BookmarkDraft.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace pelorin::BookmarkDraft {

std::vector<OutlineEntry> ordered(const std::vector<OutlineEntry>& entries) {
    std::vector<OutlineEntry> result;
    // Repeated ids list a subtree once per entry with that id; a damaged draft with many
    // repeats could list the same rows without end, so the listing stops at one row per entry
    // and level, far beyond any valid outline.
    const std::size_t limit = entries.size() * static_cast<std::size_t>(maximumDepth + 1);
    const std::function<void(const std::optional<std::string>&, std::int64_t)> visit =
        [&](const std::optional<std::string>& parent, std::int64_t level) {
            if (level > maximumDepth)
                return;
            for (const OutlineEntry& entry : entries) {
                if (result.size() >= limit)
                    return;
                if (entry.parent != parent)
                    continue;
                result.push_back(entry);
                visit(entry.id, level + 1);
            }
        };
    visit(std::nullopt, 0);
    return result;
}

std::int64_t depth(const std::vector<OutlineEntry>& entries, const OutlineEntry& entry) {
    if (!entry.parent)
        return 0;
    std::string current = *entry.parent;
    std::int64_t count = 0;
    for (std::int64_t step = 0; step < maximumDepth; ++step) {
        ++count;
        const std::optional<std::size_t> at = find(entries, current);
        if (!at || !entries[*at].parent)
            break;
        current = *entries[*at].parent;
    }
    return count;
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
