#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

class QPDF;

namespace pelorin::engine {

// The standard structure namespace of PDF 2.0 (ISO 32000-2, 14.8.6) for a new tag tree of a
// PDF 2.0 document: declared in the tree root's /Namespaces, and named by the /NS of every
// element whose role is a PDF 2.0 standard type. Elements of the types PDF 2.0 dropped (Note,
// Quote, BlockQuote, Code, Reference, BibEntry, Index, TOC, TOCI) stay in the default namespace,
// that of PDF 1.7. Older documents get no namespaces.
class StructureNamespaces {
public:
    StructureNamespaces(QPDF& document, QPDFObjectHandle root);

    // Puts a new element of role `role` in its namespace.
    void place(QPDFObjectHandle element, const std::string& role) const;

private:
    QPDFObjectHandle pdf2_; // null for a document older than PDF 2.0
};

} // namespace pelorin::engine
