#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <set>

class QPDF;

namespace pelorin::engine {

class KeptPages;

// Keeps the tag tree and the form fields of a page copy to the kept pages, so that the copy holds
// no tag, field or parent-tree entry that refers to a page it left out: a tag loses the marked
// content and object references of left-out pages and goes when nothing is left of it; a field
// goes with its last widget. `removedAnnotations` are the annotations the copy no longer shows.
struct StructurePruning {
    static void apply(QPDF& document, KeptPages& pages,
                      const std::set<QPDFObjGen>& removedAnnotations);
};

} // namespace pelorin::engine
