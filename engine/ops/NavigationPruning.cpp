#include "engine/ops/NavigationPruning.h"

#include "engine/ops/KeptPages.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <vector>

namespace pelorin::engine {

namespace {

constexpr int maximumOutlineDepth = 256;

bool leadsAway(KeptPages& pages, QPDFObjectHandle item) {
    return pages.leadsAway(item.getKey("/Dest")) || pages.leadsAway(item.getKey("/A"));
}

// The number of entries a reader sees below an item that is open.
long long visibleCount(const std::vector<QPDFObjectHandle>& children) {
    long long count = 0;
    for (auto child : children) {
        auto own = child.getKey("/Count");
        count += 1 + (own.isInteger() && own.getIntValue() > 0 ? own.getIntValue() : 0);
    }
    return count;
}

void link(QPDFObjectHandle parent, const std::vector<QPDFObjectHandle>& children) {
    auto before = parent.getKey("/Count");
    const bool open = !before.isInteger() || before.getIntValue() >= 0;
    for (const char* key : {"/First", "/Last", "/Count"}) {
        parent.removeKey(key);
    }
    if (children.empty()) {
        return;
    }
    parent.replaceKey("/First", children.front());
    parent.replaceKey("/Last", children.back());
    auto count = visibleCount(children);
    parent.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? count : -count));
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto child = children[i];
        child.replaceKey("/Parent", parent);
        child.removeKey("/Prev");
        child.removeKey("/Next");
        if (i > 0) {
            child.replaceKey("/Prev", children[i - 1]);
        }
        if (i + 1 < children.size()) {
            child.replaceKey("/Next", children[i + 1]);
        }
    }
}

// The items of the list that starts at `first` that stay, with the staying children of an item
// that goes in its place.
std::vector<QPDFObjectHandle> survivors(QPDFObjectHandle first, KeptPages& pages, int depth,
                                        std::set<QPDFObjGen>& seen) {
    std::vector<QPDFObjectHandle> staying;
    if (depth > maximumOutlineDepth) {
        return staying;
    }
    for (auto item = first;
         item.isDictionary() && item.isIndirect() && seen.insert(item.getObjGen()).second;
         item = item.getKey("/Next")) {
        auto children = survivors(item.getKey("/First"), pages, depth + 1, seen);
        if (leadsAway(pages, item)) {
            staying.insert(staying.end(), children.begin(), children.end());
        } else {
            link(item, children);
            staying.push_back(item);
        }
    }
    return staying;
}

void pruneOutline(QPDF& document, KeptPages& pages) {
    auto outlines = document.getRoot().getKey("/Outlines");
    if (outlines.isDictionary()) {
        std::set<QPDFObjGen> seen;
        link(outlines, survivors(outlines.getKey("/First"), pages, 0, seen));
    }
}

void pruneNamedDestinations(QPDF& document, KeptPages& pages) {
    auto dests = document.getRoot().getKey("/Dests");
    if (dests.isDictionary()) {
        for (auto key : dests.getKeys()) {
            if (pages.leadsAway(dests.getKey(key))) {
                dests.removeKey(key);
            }
        }
    }
    auto names = document.getRoot().getKey("/Names");
    auto tree = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
    if (!tree.isDictionary()) {
        return;
    }
    std::vector<QPDFObjectHandle> kept;
    bool changed = false;
    for (auto [name, target] : QPDFNameTreeObjectHelper(tree, document)) {
        if (pages.leadsAway(target)) {
            changed = true;
        } else {
            kept.push_back(QPDFObjectHandle::newUnicodeString(name));
            kept.push_back(target);
        }
    }
    if (changed) {
        names.replaceKey("/Dests", QPDFObjectHandle::newDictionary(
                                       {{"/Names", QPDFObjectHandle::newArray(kept)}}));
    }
}

std::set<QPDFObjGen> dropLinks(KeptPages& pages) {
    std::set<QPDFObjGen> dropped;
    for (auto page : pages.kept()) {
        auto annotations = page.getKey("/Annots");
        if (!annotations.isArray()) {
            continue;
        }
        std::vector<QPDFObjectHandle> staying;
        for (auto annotation : annotations.getArrayAsVector()) {
            auto subtype = annotation.isDictionary() ? annotation.getKey("/Subtype")
                                                     : QPDFObjectHandle::newNull();
            if (subtype.isName() && subtype.getName() == "/Link" && leadsAway(pages, annotation)) {
                dropped.insert(annotation.getObjGen());
            } else {
                staying.push_back(annotation);
            }
        }
        page.replaceKey("/Annots", QPDFObjectHandle::newArray(staying));
    }
    return dropped;
}

} // namespace

std::set<QPDFObjGen> NavigationPruning::apply(QPDF& document, KeptPages& pages) {
    // Named destinations go last: until then they tell where bookmarks and links lead.
    pruneOutline(document, pages);
    auto dropped = dropLinks(pages);
    auto catalog = document.getRoot();
    if (pages.leadsAway(catalog.getKey("/OpenAction"))) {
        catalog.removeKey("/OpenAction");
    }
    catalog.removeKey("/PageLabels");
    pruneNamedDestinations(document, pages);
    return dropped;
}

} // namespace pelorin::engine
