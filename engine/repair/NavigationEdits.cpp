#include "engine/repair/NavigationEdits.h"

#include "core/base/LocalError.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/ObjectReference.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <map>

namespace pelorin::engine {

namespace {

const std::string missingPage =
    "The draft's bookmarks or page labels name a page this PDF does not have.";
const std::string brokenOutline = "The draft's bookmarks name a parent that is not in the outline.";

// One item to write, below `parent` (an index into the items; none for the top level).
struct Item {
    std::string title;
    QPDFObjectHandle destination; // null: none
    QPDFObjectHandle action;      // null: none
    std::optional<std::size_t> parent;
};

QPDFObjectHandle pageDestination(const PageNumbers& pages, std::int64_t number) {
    auto page = pages.page(number);
    if (page.isNull()) {
        throw LocalError(missingPage);
    }
    return QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/Fit")});
}

// Links every item below its parent (the outline dictionary for the top level) in list order and
// returns how many items the outline holds. A parent always stands before its children in the
// list, so one pass forwards links the items and one pass backwards counts what lies below each:
// nothing recurses and nothing rescans the list, however deep or long the outline.
int link(QPDFObjectHandle outline, const std::vector<Item>& items,
         const std::vector<QPDFObjectHandle>& written) {
    QPDFObjectHandle lastTop;
    std::vector<QPDFObjectHandle> lastChild(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto parent = items[index].parent;
        auto holder = parent ? written[*parent] : outline;
        auto& previous = parent ? lastChild[*parent] : lastTop;
        auto item = written[index];
        item.replaceKey("/Parent", holder);
        if (previous.isInitialized()) {
            previous.replaceKey("/Next", item);
            item.replaceKey("/Prev", previous);
        } else {
            holder.replaceKey("/First", item);
        }
        holder.replaceKey("/Last", item);
        previous = item;
    }
    std::vector<int> below(items.size(), 0);
    int count = 0;
    for (std::size_t index = items.size(); index-- > 0;) {
        if (below[index] > 0) {
            auto item = written[index];
            item.replaceKey("/Count", QPDFObjectHandle::newInteger(below[index]));
        }
        const auto parent = items[index].parent;
        (parent ? below[*parent] : count) += 1 + below[index];
    }
    return count;
}

void writeOutline(QPDF& document, const std::vector<Item>& items) {
    if (items.empty()) {
        document.getRoot().removeKey("/Outlines");
        return;
    }
    auto outline = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outline.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::vector<QPDFObjectHandle> written;
    for (const auto& item : items) {
        auto dictionary = QPDFObjectHandle::newDictionary();
        dictionary.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(item.title));
        for (auto [key, value] : {std::pair{"/Dest", item.destination}, {"/A", item.action}}) {
            if (!value.isNull()) {
                dictionary.replaceKey(key, value);
            }
        }
        written.push_back(document.makeIndirectObject(dictionary));
    }
    const int count = link(outline, items, written);
    outline.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
    document.getRoot().replaceKey("/Outlines", outline);
}

// A go-to action to the structure element, with the page for readers without structure
// destinations.
QPDFObjectHandle structureAction(QPDFObjectHandle page, QPDFObjectHandle element) {
    auto action = QPDFObjectHandle::newDictionary();
    action.replaceKey("/S", QPDFObjectHandle::newName("/GoTo"));
    action.replaceKey("/D", page);
    action.replaceKey("/SD",
                      QPDFObjectHandle::newArray({element, QPDFObjectHandle::newName("/Fit")}));
    return action;
}

// The structure element of the tag or plan element `id` names, as the tag tree is written; null
// when the written tree does not hold it.
QPDFObjectHandle writtenElement(const std::optional<std::string>& id, const TagElements& elements) {
    const auto found = id ? elements.find(*id) : elements.end();
    auto element = found == elements.end() ? QPDFObjectHandle::newNull() : found->second;
    return element.isIndirect() && element.isDictionary() ? element : QPDFObjectHandle::newNull();
}

// An existing bookmark that keeps where it leads and gains the structure element: a destination
// becomes the /D of a go-to action with that /SD, and a go-to action gains the /SD. Any other
// action leads out of the document and stays as it is.
void leadToElement(Item& item, QPDFObjectHandle element) {
    if (!item.destination.isNull()) {
        item.action = structureAction(item.destination, element);
        item.destination = QPDFObjectHandle::newNull();
    } else if (item.action.isDictionary() &&
               ObjectValues::name(item.action.getKey("/S")) == "GoTo" &&
               !item.action.getKey("/D").isNull()) {
        auto action = QPDFObjectHandle::newDictionary(item.action.getDictAsMap());
        action.replaceKey("/SD",
                          QPDFObjectHandle::newArray({element, QPDFObjectHandle::newName("/Fit")}));
        item.action = action;
    }
}

std::vector<Item> outlineItems(QPDF& document, const PageNumbers& pages,
                               const std::vector<OutlineEntry>& entries,
                               const TagElements& elements) {
    std::map<std::string, std::size_t> indexOf;
    std::vector<Item> items;
    for (const auto& entry : entries) {
        Item item{entry.title, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull(), {}};
        if (entry.parent) {
            const auto parent = indexOf.find(*entry.parent);
            if (parent == indexOf.end()) {
                throw LocalError(brokenOutline);
            }
            item.parent = parent->second;
        }
        auto element = writtenElement(entry.element, elements);
        if (entry.page) {
            item.destination = pageDestination(pages, *entry.page);
            if (!element.isNull()) {
                item.action = structureAction(item.destination, element);
                item.destination = QPDFObjectHandle::newNull();
            }
        } else if (const auto reference = parseReference(entry.id)) {
            auto existing = document.getObject(*reference);
            if (existing.isDictionary() && existing.hasKey("/Title")) {
                item.destination = existing.getKey("/Dest");
                item.action = existing.getKey("/A");
                if (!element.isNull()) {
                    leadToElement(item, element);
                }
            }
        }
        indexOf[entry.id] = items.size();
        items.push_back(std::move(item));
    }
    return items;
}

void writeBookmarks(QPDF& document, const PageNumbers& pages,
                    const std::vector<BookmarkEdit>& bookmarks) {
    auto outline = document.getRoot().getKey("/Outlines");
    if (!outline.isDictionary() || !outline.getKey("/First").isDictionary()) {
        std::vector<Item> items;
        for (const auto& bookmark : bookmarks) {
            items.push_back({bookmark.title,
                             pageDestination(pages, bookmark.page),
                             QPDFObjectHandle::newNull(),
                             {}});
        }
        writeOutline(document, items);
        return;
    }
    auto last = outline.getKey("/Last");
    auto count = outline.getKey("/Count");
    std::int64_t total = count.isInteger() ? count.getIntValue() : 0;
    for (const auto& bookmark : bookmarks) {
        auto item = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(bookmark.title));
        item.replaceKey("/Dest", pageDestination(pages, bookmark.page));
        item.replaceKey("/Parent", outline);
        if (last.isDictionary()) {
            last.replaceKey("/Next", item);
            item.replaceKey("/Prev", last);
        }
        outline.replaceKey("/Last", item);
        last = item;
        ++total;
    }
    outline.replaceKey("/Count", QPDFObjectHandle::newInteger(total));
}

// An empty table removes the labels: a number tree without entries would give every page an
// empty label, where ISO 32000 (12.4.2) wants one for page index 0. A table that is not empty
// starts on the first page (DraftValidation).
void writePageLabels(QPDF& document, const PageNumbers& pages, std::vector<PageLabelRange> ranges) {
    if (ranges.empty()) {
        document.getRoot().removeKey("/PageLabels");
        return;
    }
    std::ranges::sort(ranges, {}, &PageLabelRange::page);
    auto numbers = QPDFObjectHandle::newArray();
    for (const auto& range : ranges) {
        if (range.page < 1 || range.page > pages.count()) {
            throw LocalError(missingPage);
        }
        auto label = QPDFObjectHandle::newDictionary();
        if (!range.style.empty()) {
            label.replaceKey("/S", ObjectValues::newName(range.style));
        }
        if (!range.prefix.empty()) {
            label.replaceKey("/P", QPDFObjectHandle::newUnicodeString(range.prefix));
        }
        if (range.start > 1) {
            label.replaceKey("/St", QPDFObjectHandle::newInteger(range.start));
        }
        numbers.appendItem(QPDFObjectHandle::newInteger(range.page - 1));
        numbers.appendItem(label);
    }
    auto tree = QPDFObjectHandle::newDictionary();
    tree.replaceKey("/Nums", numbers);
    document.getRoot().replaceKey("/PageLabels", tree);
}

} // namespace

void NavigationEdits::apply(QPDF& document, const PageNumbers& pages, const PDFEdits& edits,
                            const TagElements& elements) {
    if (edits.outline) {
        writeOutline(document, outlineItems(document, pages, *edits.outline, elements));
    }
    if (!edits.bookmarks.empty()) {
        writeBookmarks(document, pages, edits.bookmarks);
    }
    if (edits.pageLabels) {
        writePageLabels(document, pages, *edits.pageLabels);
    }
}

} // namespace pelorin::engine
