#pragma once

#include "core/pdf/PageContent.h"
#include "engine/inspect/MarkOwners.h"

#include <cstddef>

// Lookups in the marked-content table of a page that check the index they are given.
namespace pelorin::engine::MarkedContent {

inline const MarkedContentEntry* entry(const PageContent& page, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= page.markedContent.size()) {
        return nullptr;
    }
    return &page.markedContent[static_cast<std::size_t>(index)];
}

// Content inside an /Artifact sequence: decoration that belongs to no tag and is not read.
inline bool isArtifact(const PageContent& page, int index) {
    const auto* found = entry(page, index);
    return found != nullptr && found->artifact;
}

// The tag that claims marked-content entry `index` itself: the structure tree names the entry's
// MCID. MCIDs in a form XObject with its own /StructParents are the form's; in one without, they
// are the page's, and the structure tree names them by the page alone.
inline const MarkOwners::value_type* claim(const MarkOwners& owners, const PageContent& page,
                                           const MarkedContentEntry& holder) {
    if (!holder.mcid) {
        return nullptr;
    }
    auto found = owners.find({page.pageObject, holder.op.stream, *holder.mcid});
    if (found == owners.end() && holder.op.stream != page.pageObject) {
        found = owners.find({page.pageObject, page.pageObject, *holder.mcid});
    }
    return found != owners.end() ? &*found : nullptr;
}

// The innermost entry around the content inside entry `index` (that one included) whose MCID a
// tag claims, or -1 when none is: content belongs to a tag when any sequence around it is one
// of the tag's, and an MCID that no tag claims (marks left from another document) holds nothing.
inline int claimedEntry(const MarkOwners& owners, const PageContent& page, int index) {
    const auto* inner = entry(page, index);
    int at = inner != nullptr ? inner->mcidOwner : -1;
    while (const auto* holder = entry(page, at)) {
        if (claim(owners, page, *holder) != nullptr) {
            return at;
        }
        const auto* outer = holder->parent < at ? entry(page, holder->parent) : nullptr;
        at = outer != nullptr ? outer->mcidOwner : -1;
    }
    return -1;
}

// The tag that owns the content inside marked-content entry `index`: the one that claims
// claimedEntry, or null.
inline const MarkOwners::value_type* owner(const MarkOwners& owners, const PageContent& page,
                                           int index) {
    const auto* holder = entry(page, claimedEntry(owners, page, index));
    return holder != nullptr ? claim(owners, page, *holder) : nullptr;
}

} // namespace pelorin::engine::MarkedContent
