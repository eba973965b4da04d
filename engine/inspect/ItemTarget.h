#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {
class DocumentDestinations;
}

namespace pelorin::engine {

class PageNumbers;

// Where an outline item or a link annotation leads inside its document: the page of its
// destination (/Dest, or the /D of a go-to action, named destinations looked up), else the /Pg
// of the structure element it leads to; and that element, "<obj> <gen>", when its destination is
// a structure destination as DocumentDestinations reads it. Each absent when unknown.
struct ItemTarget {
    std::optional<std::int64_t> page;
    std::optional<std::string> element;

    static ItemTarget of(DocumentDestinations& destinations, const PageNumbers& pages,
                         QPDFObjectHandle item);
};

} // namespace pelorin::engine
