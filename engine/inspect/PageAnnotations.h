#pragma once

#include "core/pdf/PageContent.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::engine {

// A link or widget annotation of a page, as far as the content sections need it.
struct PageAnnotation {
    enum class Kind { link, widget };
    Kind kind = Kind::link;
    // The annotation as the inspection's links name it: "<obj> <gen>", or for a direct
    // annotation (no object of its own) its page's "<obj> <gen>", "@" and its /Annots index.
    std::string ref;
    PageRect rect;    // its /Rect, in default user space
    std::string text; // a link's /Contents; a widget's field name for people (/TU, else /T)
    // Where a link leads, as written: its /A action or else its /Dest, serialized; empty for a
    // link without either and for widgets. The annotations of one link, split where its text
    // breaks across lines or changes style, lead to the same place.
    std::string target;
    bool hidden = false;       // /F has the Hidden or NoView flag
    bool structParent = false; // it has /StructParent, so a tag of the structure tree holds it
    // A widget's border: its colour from /MK /BC ("#RRGGBB"), absent without one, and width.
    std::optional<std::string> borderColor;
    double borderWidth = 1;
};

// The link and widget annotations of `page`, in /Annots order. Other annotations, entries that
// are no dictionaries and entries past the first 10,000 are left out. Throws qpdf's exception
// when the page's objects cannot be read.
std::vector<PageAnnotation> readPageAnnotations(QPDFObjectHandle page);

// One page as the content sections read it: what the collector found, its 1-based number and
// its annotations.
struct CollectedPage {
    const PageContent& content;
    std::int64_t number;
    const std::vector<PageAnnotation>& annotations;
};

} // namespace pelorin::engine
