/*
 * Links new annotations into a document's structure tree in both directions. The constructor makes
 * sure there is a parent tree to insert into; attach then takes a key from nextKey, builds the
 * element, hangs it under the given parent and enters it in the parent tree under that key. The
 * numbering is kept in the document and not in the object: attach writes /ParentTreeNextKey, and
 * the next call reads it back.
 */
#include "engine/repair/AnnotationTags.h"

#include "core/base/LocalError.h"
#include "engine/inspect/ObjectValues.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include <algorithm>
#include <limits>

namespace pelorin::engine {

namespace {

const std::string noTree = "The draft tags an annotation of a PDF that has no tags.";
const std::string damagedTree =
    "The tag tree's parent tree is damaged, so a new tag cannot be linked to it.";

// Appends `kid` to the element's /K, which may hold one kid, several or none.
void appendKid(QPDFObjectHandle element, QPDFObjectHandle kid) {
    auto kids = element.getKey("/K");
    if (kids.isArray()) {
        kids.appendItem(kid);
        return;
    }
    // A single kid moves into a new array first, so /K 3 becomes [3 kid]; a missing /K gives an
    // array of just the new kid.
    auto list = QPDFObjectHandle::newArray();
    if (!kids.isNull()) {
        list.appendItem(kids);
    }
    list.appendItem(kid);
    element.replaceKey("/K", list);
}

} // namespace

AnnotationTags::AnnotationTags(QPDF& document)
    : document_(document), root_(document.getRoot().getKey("/StructTreeRoot")) {
    if (!root_.isDictionary()) {
        throw LocalError(noTree);
    }
    if (!root_.getKey("/ParentTree").isDictionary()) {
        // An empty number tree lets nextKey and attach open /ParentTree without a special case.
        auto tree = QPDFObjectHandle::newDictionary();
        tree.replaceKey("/Nums", QPDFObjectHandle::newArray());
        root_.replaceKey("/ParentTree", document_.makeIndirectObject(tree));
    }
}

// Takes the larger of the stored number and the last key plus one: with /ParentTreeNextKey 5 and a
// last key of 7 the result is 8. The stored number may be missing, negative or behind the tree,
// and reusing a key would cut off the element already entered there.
int AnnotationTags::nextKey() {
    std::int64_t key = std::max<std::int64_t>(
        0, ObjectValues::integer(root_.getKey("/ParentTreeNextKey")).value_or(0));
    try {
        // The false turns off qpdf's automatic repair, so a broken tree raises an error instead of
        // being rebuilt.
        const QPDFNumberTreeObjectHelper tree(root_.getKey("/ParentTree"), document_, false);
        if (auto last = tree.last(); last != tree.end()) {
            key = std::max<std::int64_t>(key, last->first + 1);
        }
    } catch (const std::exception&) {
        throw LocalError(damagedTree);
    }
    // attach stores key + 1 as an int, so the largest int has to be refused too.
    if (key >= std::numeric_limits<int>::max()) {
        throw LocalError(damagedTree);
    }
    return static_cast<int>(key);
}

void AnnotationTags::attach(QPDFObjectHandle parent, const std::string& role,
                            QPDFObjectHandle annotation, QPDFObjectHandle page) {
    // Comes before attach changes anything, so a tree that cannot be read is refused before the
    // parent gains a kid.
    const int key = nextKey();
    auto reference = QPDFObjectHandle::newDictionary();
    reference.replaceKey("/Type", QPDFObjectHandle::newName("/OBJR"));
    reference.replaceKey("/Obj", annotation);
    reference.replaceKey("/Pg", page);
    auto element = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
    element.replaceKey("/Type", QPDFObjectHandle::newName("/StructElem"));
    element.replaceKey("/S", ObjectValues::newName(role));
    element.replaceKey("/P", parent);
    element.replaceKey("/Pg", page);
    element.replaceKey("/K", QPDFObjectHandle::newArray({reference}));
    appendKid(parent, element);
    try {
        QPDFNumberTreeObjectHelper tree(root_.getKey("/ParentTree"), document_, false);
        tree.insert(key, element);
    } catch (const std::exception&) {
        throw LocalError(damagedTree);
    }
    annotation.replaceKey("/StructParent", QPDFObjectHandle::newInteger(key));
    root_.replaceKey("/ParentTreeNextKey", QPDFObjectHandle::newInteger(key + 1));
}

} // namespace pelorin::engine
