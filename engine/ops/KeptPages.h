#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

#include <set>
#include <vector>

class QPDF;

namespace pelorin::engine {

// The pages a page copy keeps of its source, and what follows from that for the objects that
// point at pages.
class KeptPages {
public:
    KeptPages(QPDF& document, const std::vector<QPDFObjectHandle>& allPages,
              const std::vector<QPDFObjectHandle>& kept);

    // False only for a page of the source that the copy leaves out; anything else (no object, an
    // object that is no page) is not the copy's concern.
    bool keeps(QPDFObjectHandle page) const;

    // A destination (an explicit array, a named destination, or its dictionary form) or a GoTo
    // action that leads to a page the copy leaves out.
    bool leadsAway(QPDFObjectHandle target);

    // The annotations of the left-out pages that no kept page lists too.
    std::set<QPDFObjGen> leftOutAnnotations() const;

    // The /StructParents of the left-out pages.
    std::set<long long> leftOutStructParents() const;

    const std::vector<QPDFObjectHandle>& kept() const { return kept_; }

private:
    std::vector<QPDFObjectHandle> kept_;
    std::vector<QPDFObjectHandle> leftOut_;
    std::set<QPDFObjGen> keptIds_;
    std::set<QPDFObjGen> leftOutIds_;
    QPDFOutlineDocumentHelper outlines_;
};

} // namespace pelorin::engine
