#pragma once

#include "core/model/PDFEdits.h"
#include "core/structure/ReadingOverlayEntry.h"
#include "core/structure/ReadingTag.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelorin {

struct PDFInspection;

// The reading order of a document numbered for display over its pages: every tag with marked
// content gets a position number, each of its marks becomes one entry, and page content of no tag
// becomes unnumbered "untagged" entries. Rebuilt whole whenever the inspection or the draft
// changes; building never fails.
class ReadingOverlayModel {
public:
    ReadingOverlayModel(const PDFInspection& inspection, const PDFEdits& edits);
    // The same from `tags`, the reading order of `inspection` with `edits` applied.
    ReadingOverlayModel(const PDFInspection& inspection, const PDFEdits& edits,
                        std::vector<ReadingTag> tags);

    // The tagged entries in reading order, then the untagged ones.
    const std::vector<ReadingOverlayEntry>& entries() const { return entries_; }
    // The numbered tag ids in reading order: position k holds the tag numbered k + 1.
    const std::vector<std::string>& sequence() const { return sequence_; }
    // Why the tags cannot be placed on the pages; absent when they can.
    const std::optional<std::string>& reason() const { return reason_; }

    // The 1-based position of a tag id in the sequence.
    std::optional<std::int64_t> number(const std::optional<std::string>& tagID) const;
    // The tag `offset` positions after (negative: before) the given one, without wrapping; from
    // no tag or an unnumbered one, the first tag forwards and the last one backwards.
    std::optional<std::string> step(const std::optional<std::string>& tagID,
                                    std::int64_t offset) const;
    // The tag and everything below it; nothing for an unnumbered root such as the document.
    std::set<std::string> highlighted(const std::optional<std::string>& tagID) const;
    bool rootsContains(std::string_view id) const { return roots_.contains(id); }
    // The page of the first entry in reading order of the tag or of what lies below it.
    std::optional<std::int64_t> firstPage(const std::optional<std::string>& tagID) const;

    bool operator==(const ReadingOverlayModel&) const = default;

private:
    std::optional<std::size_t> indexOf(const std::optional<std::string>& tagID) const;

    std::vector<ReadingOverlayEntry> entries_;
    std::vector<std::string> sequence_;
    std::optional<std::string> reason_;
    // Recorded parent id to the ids of its tags, in reading order.
    std::unordered_map<std::string, std::vector<std::string>> children_;
    std::set<std::string, std::less<>> roots_;
};

} // namespace pelorin
