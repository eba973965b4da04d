#pragma once

#include "core/model/OutlineEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bookmark draft of the navigation editor: a flat list of outline entries that forms a tree
// through their parent ids, children of one parent ordered as they stand in the list. These read
// and rearrange any list, valid or not; validity is checked when the draft is saved.
namespace pelorin::BookmarkDraft {

// The deepest level the list shows (and the most ancestors a valid outline allows).
inline constexpr std::int64_t maximumDepth = 32;

// One row of the list: the position of its entry in the draft and the level it is shown at.
struct Row {
    std::size_t index = 0;
    std::int64_t depth = 0;

    bool operator==(const Row&) const = default;
};

// The entries in tree order: depth first, each parent before its children. Entries that no
// top-level entry reaches (a missing parent, a cycle, more than `maximumDepth` ancestors) are
// left out; the children of a repeated id are listed under each entry with that id.
std::vector<OutlineEntry> ordered(const std::vector<OutlineEntry>& entries);
// The same order as rows, each with its entry's `depth`: worked out in one pass over the draft,
// however many entries it holds.
std::vector<Row> rows(const std::vector<OutlineEntry>& entries);

// The number of ancestors of `entry`, following parents by first matching id, at most
// `maximumDepth`; a parent that names no entry counts as one level.
std::int64_t depth(const std::vector<OutlineEntry>& entries, const OutlineEntry& entry);

// The position of the first entry with `id`.
std::optional<std::size_t> find(const std::vector<OutlineEntry>& entries, const std::string& id);

// Without every entry with `id`; the children of the first one take its parent and keep their
// places and their own children. Unchanged when no entry has `id`.
std::vector<OutlineEntry> removed(std::vector<OutlineEntry> entries, const std::string& id);

// The first entry with `id` swapped with the sibling `offset` places away among the entries of
// the same parent; unchanged when there is no such sibling. Nesting never changes.
std::vector<OutlineEntry> moved(std::vector<OutlineEntry> entries, const std::string& id,
                                int offset);

} // namespace pelorin::BookmarkDraft
