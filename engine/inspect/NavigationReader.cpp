#include "engine/inspect/NavigationReader.h"

#include "core/pdf/destinations/DocumentDestinations.h"
#include "engine/inspect/ItemTarget.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"

#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include <algorithm>
#include <set>

namespace pelorin::engine {

namespace {

struct PendingItem {
    QPDFObjectHandle item;
    std::optional<std::string> parent;
    int depth = 0;
};

std::vector<OutlineEntry> readOutline(QPDF& document, const PageNumbers& pages) {
    std::vector<OutlineEntry> outline;
    DocumentDestinations destinations(document);
    std::set<QPDFObjGen> visited;
    const auto root = ObjectValues::member(document.getRoot().getKey("/Outlines"), "/First");
    std::vector<PendingItem> pending{{root, std::nullopt, 0}};
    while (!pending.empty() && outline.size() < NavigationReader::maximumEntries) {
        auto [item, parent, depth] = std::move(pending.back());
        pending.pop_back();
        if (!item.isDictionary() || depth >= NavigationReader::maximumDepth ||
            (item.isIndirect() && !visited.insert(item.getObjGen()).second)) {
            continue;
        }
        auto id = item.isIndirect()
                      ? ObjectValues::reference(item)
                      : "@" + Numbers::integer(static_cast<std::int64_t>(outline.size()));
        auto [page, element] = ItemTarget::of(destinations, pages, item);
        outline.push_back(
            {id, parent, ObjectValues::text(item.getKey("/Title")), page, std::move(element)});
        pending.push_back({item.getKey("/Next"), parent, depth});
        pending.push_back({item.getKey("/First"), std::move(id), depth + 1});
    }
    return outline;
}

std::string styleOf(QPDFObjectHandle label) {
    const auto style = ObjectValues::name(label.getKey("/S"));
    return style == "D" || style == "r" || style == "R" || style == "a" || style == "A"
               ? style
               : std::string();
}

std::vector<PageLabelRange> readPageLabels(QPDF& document, const PageNumbers& pages) {
    std::vector<PageLabelRange> ranges;
    auto tree = document.getRoot().getKey("/PageLabels");
    if (!tree.isDictionary()) {
        return ranges;
    }
    std::size_t seen = 0;
    for (auto [index, label] : QPDFNumberTreeObjectHelper(tree, document, false)) {
        if (++seen > NavigationReader::maximumEntries) {
            break;
        }
        if (index < 0 || index >= pages.count() || !label.isDictionary()) {
            continue;
        }
        const auto start = ObjectValues::integer(label.getKey("/St")).value_or(1);
        ranges.push_back({index + 1, styleOf(label), ObjectValues::text(label.getKey("/P")),
                          start >= 1 ? start : 1});
    }
    std::ranges::stable_sort(ranges, {}, &PageLabelRange::page);
    const auto repeated = std::ranges::unique(ranges, {}, &PageLabelRange::page);
    ranges.erase(repeated.begin(), repeated.end());
    return ranges;
}

} // namespace

NavigationReader::Result NavigationReader::read(QPDF& document, const PageNumbers& pages) {
    return {readOutline(document, pages), readPageLabels(document, pages)};
}

bool NavigationReader::hasOutline(QPDF& document) {
    return ObjectValues::member(document.getRoot().getKey("/Outlines"), "/First").isDictionary();
}

} // namespace pelorin::engine
