#pragma once

#include "core/pdf/PageContent.h"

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

} // namespace pelorin::engine::MarkedContent
