#include "engine/inspect/NavigationReader.h"

#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include <algorithm>
#include <set>

namespace pelorin::engine {

namespace {

// Where a bookmark leads: its page, and the structure element of a structure destination.
struct Target {
    std::optional<std::int64_t> page;
    std::optional<std::string> element;
};

// Follows a destination to its page: a name or string through the named destinations, a
// dictionary through its /D, an array through its first element. A structure destination
// (ISO 32000-2, 12.3.2.3) is the /SD of a go-to action, or a destination whose first element is a
// structure element; it leads to the page of its /D, else to the element's page.
class Destinations {
public:
    Destinations(QPDF& document, const PageNumbers& pages)
        : document_(document), pages_(pages), catalog_(document.getRoot()) {}

    Target targetOf(QPDFObjectHandle item) {
        auto destination = item.getKey("/Dest");
        auto structure = QPDFObjectHandle::newNull();
        if (destination.isNull()) {
            auto action = item.getKey("/A");
            if (ObjectValues::name(ObjectValues::member(action, "/S")) == "GoTo") {
                destination = action.getKey("/D");
                structure = action.getKey("/SD");
            }
        }
        destination = named(destination);
        Target target{pageOfDestination(destination), std::nullopt};
        for (auto candidate : {structure, destination}) {
            auto element = structureElement(candidate);
            if (!element.isNull()) {
                target.element = ObjectValues::reference(element);
                if (!target.page) {
                    target.page = pages_.of(element.getKey("/Pg"));
                }
                break;
            }
        }
        return target;
    }

private:
    QPDFObjectHandle named(QPDFObjectHandle destination) {
        QPDFObjectHandle found = destination;
        if (destination.isName()) {
            found = ObjectValues::member(catalog_.getKey("/Dests"), destination.getName());
        } else if (destination.isString()) {
            auto tree = ObjectValues::member(catalog_.getKey("/Names"), "/Dests");
            found = QPDFObjectHandle::newNull();
            if (tree.isDictionary()) {
                QPDFNameTreeObjectHelper(tree, document_, false)
                    .findObject(destination.getUTF8Value(), found);
            }
        }
        return found.isDictionary() ? found.getKey("/D") : found;
    }

    std::optional<std::int64_t> pageOfDestination(QPDFObjectHandle destination) const {
        if (!destination.isArray() || destination.getArrayNItems() < 1) {
            return std::nullopt;
        }
        return pages_.of(destination.getArrayItem(0));
    }

    // The structure element a destination starts with (indirect, as every element of a tag tree
    // is); null for any other destination.
    static QPDFObjectHandle structureElement(QPDFObjectHandle destination) {
        if (!destination.isArray() || destination.getArrayNItems() < 1) {
            return QPDFObjectHandle::newNull();
        }
        auto first = destination.getArrayItem(0);
        const bool element =
            first.isIndirect() && first.isDictionary() &&
            (ObjectValues::name(first.getKey("/Type")) == "StructElem" || first.hasKey("/S"));
        return element ? first : QPDFObjectHandle::newNull();
    }

    QPDF& document_;
    const PageNumbers& pages_;
    QPDFObjectHandle catalog_;
};

struct PendingItem {
    QPDFObjectHandle item;
    std::optional<std::string> parent;
    int depth = 0;
};

std::vector<OutlineEntry> readOutline(QPDF& document, const PageNumbers& pages) {
    std::vector<OutlineEntry> outline;
    Destinations destinations(document, pages);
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
        auto [page, element] = destinations.targetOf(item);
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
