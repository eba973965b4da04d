#pragma once

#include "core/json/Json.h"
#include "engine/EngineProtocol.h"

#include <filesystem>

namespace pelorin::engine {

// The "page_copy" operation: "candidate.pdf" holds the pages of "source.pdf" that the request's
// "pages" names, in that order, each turned by its added rotation (the page's /Rotate becomes
// the sum, reduced to 0, 90, 180 or 270). What pointed at a left-out page is dropped so that the
// copy stays valid and holds nothing of those pages: bookmarks, links and named destinations
// leading there, the tags and form fields of their content, and the page labels. The reply is
// the inspection of the copy.
struct PageCopyOperation {
    static OperationResult run(const json::Value& request, const std::filesystem::path& folder);
};

} // namespace pelorin::engine
