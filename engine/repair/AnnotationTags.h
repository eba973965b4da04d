#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

class QPDF;

namespace pelorin::engine {

// Tags for annotations added to a tagged document. Each annotation gets a structure element of
// its own, appended to the given parent's kids, that holds it through an object reference
// (/OBJR with /Pg); the annotation's /StructParent is a new key of the /ParentTree (the first
// past /ParentTreeNextKey and every key in use) that leads back to that element.
class AnnotationTags {
public:
    // Throws LocalError when the document has no tag tree.
    explicit AnnotationTags(QPDF& document);

    // Throws LocalError when the parent tree cannot take a new key.
    void attach(QPDFObjectHandle parent, const std::string& role, QPDFObjectHandle annotation,
                QPDFObjectHandle page);

private:
    int nextKey();

    QPDF& document_;
    QPDFObjectHandle root_;
};

} // namespace pelorin::engine
