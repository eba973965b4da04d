#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <vector>

namespace pelorin::engine {

// The "pages" of a page-copy request: the pages of the new document in order, each a page of the
// source (1-based) and the clockwise quarter turns to add to it.
struct PagePlanRequest {
    struct Page {
        std::int64_t source = 0;
        int addedTurns = 0; // 0 to 3
    };

    // Reads and checks the plan against a source of `pageCount` pages: at least one page, every
    // source page in range and named at most once, every rotation a multiple of 90 degrees (of
    // either sign). Throws LocalError with a sentence otherwise.
    static std::vector<Page> read(const json::Value& request, std::int64_t pageCount);
};

} // namespace pelorin::engine
