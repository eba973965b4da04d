#include "engine/ops/StructurePruning.h"

#include "engine/ops/KeptPages.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include <vector>

namespace pelorin::engine {

namespace {

constexpr int maximumDepth = 512;

bool isName(QPDFObjectHandle object, const char* name) {
    return object.isName() && object.getName() == name;
}

std::vector<QPDFObjectHandle> itemsOf(QPDFObjectHandle kids) {
    if (kids.isArray()) {
        return kids.getArrayAsVector();
    }
    return kids.isNull() ? std::vector<QPDFObjectHandle>{} : std::vector{kids};
}

class TreePruning {
public:
    TreePruning(KeptPages& pages, const std::set<QPDFObjGen>& removedAnnotations)
        : pages_(pages), removedAnnotations_(removedAnnotations) {}

    // Prunes the kids of `element`; false when the element itself goes.
    bool prune(QPDFObjectHandle element, QPDFObjectHandle page, int depth) {
        if (depth > maximumDepth ||
            (element.isIndirect() && !seen_.insert(element.getObjGen()).second)) {
            return true;
        }
        if (element.hasKey("/Pg")) {
            page = element.getKey("/Pg");
        }
        auto kids = itemsOf(element.getKey("/K"));
        std::vector<QPDFObjectHandle> staying;
        for (auto kid : kids) {
            if (keepsKid(kid, page, depth)) {
                staying.push_back(kid);
            }
        }
        if (staying.size() != kids.size()) {
            element.replaceKey("/K", QPDFObjectHandle::newArray(staying));
        }
        const bool stays = kids.empty() ? pages_.keeps(page) : !staying.empty();
        if (!stays && element.isIndirect()) {
            removed_.insert(element.getObjGen());
        }
        // A tag that keeps content of other pages no longer names a left-out page as its own.
        if (stays && !pages_.keeps(element.getKey("/Pg"))) {
            element.removeKey("/Pg");
        }
        return stays;
    }

    const std::set<QPDFObjGen>& removed() const { return removed_; }

private:
    bool keepsKid(QPDFObjectHandle kid, QPDFObjectHandle page, int depth) {
        if (kid.isInteger()) {
            return pages_.keeps(page);
        }
        if (!kid.isDictionary()) {
            return true;
        }
        auto own = kid.hasKey("/Pg") ? kid.getKey("/Pg") : page;
        auto type = kid.getKey("/Type");
        if (isName(type, "/MCR")) {
            return pages_.keeps(own);
        }
        if (isName(type, "/OBJR")) {
            auto object = kid.getKey("/Obj");
            return pages_.keeps(own) &&
                   !(object.isIndirect() && removedAnnotations_.contains(object.getObjGen()));
        }
        return prune(kid, page, depth + 1);
    }

    KeptPages& pages_;
    const std::set<QPDFObjGen>& removedAnnotations_;
    std::set<QPDFObjGen> seen_;
    std::set<QPDFObjGen> removed_;
};

bool refersToRemoved(QPDFObjectHandle value, const std::set<QPDFObjGen>& removed) {
    return value.isIndirect() && removed.contains(value.getObjGen());
}

// The parent tree without the entries of left-out pages and annotations, and without references
// to removed tags.
void pruneParentTree(QPDF& document, QPDFObjectHandle root, const std::set<long long>& leftOut,
                     const std::set<QPDFObjGen>& removed) {
    auto tree = root.getKey("/ParentTree");
    if (!tree.isDictionary()) {
        return;
    }
    std::vector<QPDFObjectHandle> nums;
    for (auto [key, value] : QPDFNumberTreeObjectHelper(tree, document)) {
        if (leftOut.contains(key) || refersToRemoved(value, removed)) {
            continue;
        }
        auto kept = value;
        if (value.isArray()) {
            std::vector<QPDFObjectHandle> owners;
            for (auto owner : value.getArrayAsVector()) {
                owners.push_back(refersToRemoved(owner, removed) ? QPDFObjectHandle::newNull()
                                                                 : owner);
            }
            kept = QPDFObjectHandle::newArray(owners);
        }
        nums.push_back(QPDFObjectHandle::newInteger(key));
        nums.push_back(kept);
    }
    root.replaceKey("/ParentTree",
                    QPDFObjectHandle::newDictionary({{"/Nums", QPDFObjectHandle::newArray(nums)}}));
}

void pruneIdTree(QPDF& document, QPDFObjectHandle root, const std::set<QPDFObjGen>& removed) {
    auto tree = root.getKey("/IDTree");
    if (!tree.isDictionary() || removed.empty()) {
        return;
    }
    std::vector<QPDFObjectHandle> names;
    for (auto [id, element] : QPDFNameTreeObjectHelper(tree, document)) {
        if (!refersToRemoved(element, removed)) {
            names.push_back(QPDFObjectHandle::newString(id));
            names.push_back(element);
        }
    }
    root.replaceKey("/IDTree", QPDFObjectHandle::newDictionary(
                                   {{"/Names", QPDFObjectHandle::newArray(names)}}));
}

void pruneStructure(QPDF& document, KeptPages& pages, const std::set<QPDFObjGen>& annotations) {
    auto root = document.getRoot().getKey("/StructTreeRoot");
    if (!root.isDictionary()) {
        return;
    }
    TreePruning tree(pages, annotations);
    tree.prune(root, QPDFObjectHandle::newNull(), 0);
    auto leftOut = pages.leftOutStructParents();
    for (auto annotation : annotations) {
        if (auto key = document.getObject(annotation).getKey("/StructParent"); key.isInteger()) {
            leftOut.insert(key.getIntValue());
        }
    }
    pruneParentTree(document, root, leftOut, tree.removed());
    pruneIdTree(document, root, tree.removed());
}

// Prunes a field's widgets and kids; false when nothing of it is left on a kept page.
bool pruneField(QPDFObjectHandle field, KeptPages& pages, const std::set<QPDFObjGen>& removed,
                int depth, std::set<QPDFObjGen>& seen) {
    if (!field.isDictionary() || depth > maximumDepth ||
        (field.isIndirect() && !seen.insert(field.getObjGen()).second)) {
        return true;
    }
    auto kids = field.getKey("/Kids");
    if (!kids.isArray()) {
        return !refersToRemoved(field, removed) && pages.keeps(field.getKey("/P"));
    }
    std::vector<QPDFObjectHandle> staying;
    for (auto kid : kids.getArrayAsVector()) {
        if (pruneField(kid, pages, removed, depth + 1, seen)) {
            staying.push_back(kid);
        }
    }
    field.replaceKey("/Kids", QPDFObjectHandle::newArray(staying));
    return !staying.empty() || kids.getArrayNItems() == 0;
}

void pruneFields(QPDF& document, KeptPages& pages, const std::set<QPDFObjGen>& removed) {
    auto form = document.getRoot().getKey("/AcroForm");
    if (!form.isDictionary() || !form.getKey("/Fields").isArray()) {
        return;
    }
    std::set<QPDFObjGen> seen;
    std::vector<QPDFObjectHandle> staying;
    for (auto field : form.getKey("/Fields").getArrayAsVector()) {
        if (pruneField(field, pages, removed, 0, seen)) {
            staying.push_back(field);
        }
    }
    form.replaceKey("/Fields", QPDFObjectHandle::newArray(staying));
}

} // namespace

void StructurePruning::apply(QPDF& document, KeptPages& pages,
                             const std::set<QPDFObjGen>& removedAnnotations) {
    auto annotations = pages.leftOutAnnotations();
    annotations.insert(removedAnnotations.begin(), removedAnnotations.end());
    pruneStructure(document, pages, annotations);
    pruneFields(document, pages, annotations);
}

} // namespace pelorin::engine
