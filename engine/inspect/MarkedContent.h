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

// The tag that owns the content inside marked-content entry `index`, as the structure tree names
// it, or null when no tag claims the sequence that holds the content's MCID. MCIDs in a form
// XObject with its own /StructParents are the form's; in one without, they are the page's, and
// the structure tree names them by the page alone.
inline const MarkOwners::value_type* owner(const MarkOwners& owners, const PageContent& page,
                                           int index) {
    const auto* inner = entry(page, index);
    const auto* holder = inner != nullptr ? entry(page, inner->mcidOwner) : nullptr;
    if (holder == nullptr || !holder->mcid) {
        return nullptr;
    }
    auto found = owners.find({page.pageObject, holder->op.stream, *holder->mcid});
    if (found == owners.end() && holder->op.stream != page.pageObject) {
        found = owners.find({page.pageObject, page.pageObject, *holder->mcid});
    }
    return found != owners.end() ? &*found : nullptr;
}

} // namespace pelorin::engine::MarkedContent
