#include "engine/ops/KeptPages.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

std::set<QPDFObjGen> annotationsOf(const std::vector<QPDFObjectHandle>& pages) {
    std::set<QPDFObjGen> found;
    for (auto page : pages) {
        auto annotations = page.getKey("/Annots");
        for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
            auto annotation = annotations.getArrayItem(i);
            if (annotation.isIndirect()) {
                found.insert(annotation.getObjGen());
            }
        }
    }
    return found;
}

} // namespace

KeptPages::KeptPages(QPDF& document, const std::vector<QPDFObjectHandle>& allPages,
                     const std::vector<QPDFObjectHandle>& kept)
    : kept_(kept), outlines_(document) {
    for (auto page : kept) {
        keptIds_.insert(page.getObjGen());
    }
    for (auto page : allPages) {
        if (!keptIds_.contains(page.getObjGen())) {
            leftOut_.push_back(page);
            leftOutIds_.insert(page.getObjGen());
        }
    }
}

bool KeptPages::keeps(QPDFObjectHandle page) const {
    return !page.isIndirect() || !leftOutIds_.contains(page.getObjGen());
}

bool KeptPages::leadsAway(QPDFObjectHandle target) {
    if (target.isDictionary() && target.hasKey("/S")) {
        auto kind = target.getKey("/S");
        if (!kind.isName() || kind.getName() != "/GoTo") {
            return false;
        }
        target = target.getKey("/D");
    }
    if (target.isName() || target.isString()) {
        target = outlines_.resolveNamedDest(target);
    }
    if (target.isDictionary()) {
        target = target.getKey("/D");
    }
    return target.isArray() && target.getArrayNItems() > 0 && !keeps(target.getArrayItem(0));
}

std::set<QPDFObjGen> KeptPages::leftOutAnnotations() const {
    auto leftOut = annotationsOf(leftOut_);
    for (auto id : annotationsOf(kept_)) {
        leftOut.erase(id);
    }
    return leftOut;
}

std::set<long long> KeptPages::leftOutStructParents() const {
    std::set<long long> keys;
    for (auto page : leftOut_) {
        if (auto key = page.getKey("/StructParents"); key.isInteger()) {
            keys.insert(key.getIntValue());
        }
    }
    return keys;
}

} // namespace pelorin::engine
