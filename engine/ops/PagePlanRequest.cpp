#include "engine/ops/PagePlanRequest.h"

#include "core/base/LocalError.h"

#include <set>

namespace pelorin::engine {

namespace {

const std::string unreadable = "The page plan could not be read. Your document is intact.";

std::int64_t integerAt(const json::Value& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number_integer()) {
        throw LocalError(unreadable);
    }
    return found->get<std::int64_t>();
}

} // namespace

std::vector<PagePlanRequest::Page> PagePlanRequest::read(const json::Value& request,
                                                         std::int64_t pageCount) {
    const auto found = request.find("pages");
    if (found == request.end() || !found->is_array()) {
        throw LocalError(unreadable);
    }
    if (found->empty()) {
        throw LocalError("Keep at least one page.");
    }
    std::vector<Page> pages;
    std::set<std::int64_t> named;
    for (const auto& entry : *found) {
        if (!entry.is_object()) {
            throw LocalError(unreadable);
        }
        const auto source = integerAt(entry, "source");
        const auto rotate = integerAt(entry, "rotate");
        if (source < 1 || source > pageCount || !named.insert(source).second) {
            throw LocalError("The page plan names a page this PDF does not have, or one page "
                             "twice. Your document is intact.");
        }
        if (rotate % 90 != 0) {
            throw LocalError("Pages can only be turned by quarter turns. Your document is intact.");
        }
        pages.push_back({source, static_cast<int>(((rotate / 90) % 4 + 4) % 4)});
    }
    return pages;
}

} // namespace pelorin::engine
