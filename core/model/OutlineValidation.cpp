#include "core/model/OutlineEntry.h"

#include "core/base/Distinct.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <map>
#include <set>

namespace pelorin {
namespace {

// An entry may have at most this many ancestors, so walks over the outline stay shallow.
constexpr std::size_t maximumAncestors = 32;

using Index = std::map<std::string, const OutlineEntry*, std::less<>>;

bool hasTitleAndDestination(const OutlineEntry& entry, const std::set<std::string>& existing,
                            std::int64_t pageCount) {
    if (entry.id.empty() || Text::graphemeCount(entry.id) > 120)
        return false;
    if (Text::trim(entry.title).empty() || Text::graphemeCount(entry.title) > 500)
        return false;
    // Only a bookmark the PDF already has can keep the destination it has there.
    if (!entry.page)
        return existing.contains(entry.id);
    return *entry.page >= 1 && *entry.page <= pageCount;
}

// Follows the parents of `entry` up to the top level, within the new outline only.
bool hasSoundParentChain(const OutlineEntry& entry, const Index& index) {
    std::set<std::string_view> visited{entry.id};
    const std::optional<std::string>* parent = &entry.parent;
    while (visited.size() <= maximumAncestors + 1) {
        if (!*parent)
            return true;
        const auto found = index.find(**parent);
        if (found == index.end() || !visited.insert(found->second->id).second)
            return false;
        parent = &found->second->parent;
    }
    return false;
}

} // namespace

void OutlineEntry::validate(const std::vector<OutlineEntry>& outline,
                            const PDFInspection& inspection) {
    if (outline.size() > 1000 || !allDistinct(outline, &OutlineEntry::id))
        throw LocalError("Use at most 1,000 bookmarks with unique identifiers.");
    std::set<std::string> existing;
    if (inspection.outline) {
        for (const auto& bookmark : *inspection.outline)
            existing.insert(bookmark.id);
    }
    Index index;
    for (const auto& entry : outline)
        index.emplace(entry.id, &entry);
    for (const auto& entry : outline) {
        if (!hasTitleAndDestination(entry, existing, inspection.pageCount)) {
            throw LocalError("Every bookmark needs a title and a valid destination. New bookmarks "
                             "need a physical page number.");
        }
        if (!hasSoundParentChain(entry, index))
            throw LocalError("Bookmark parents must exist, without cycles or more than 32 levels.");
    }
}

} // namespace pelorin
