#pragma once

#include "validator/PageList.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

namespace pelorin::validator {

// One annotation of a page's /Annots.
struct AnnotationEntry {
    QPDFObjectHandle annotation;
    int page = 0;
    std::string subtype; // /Subtype without the slash; empty when missing
    std::string context; // .../pages[i](...)/annots[k](n g obj PDAnnot)
};

// Every annotation of every page, in page order.
std::vector<AnnotationEntry> listAnnotations(const PageList& pages);

} // namespace pelorin::validator
