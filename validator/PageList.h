#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::validator {

// One page of the document with the report context that names it.
struct PageEntry {
    QPDFObjectHandle page;
    std::string context; // root/document[0]/pages[i](n g obj PDPage)
};

// The document's pages in order, found by their object numbers.
class PageList {
public:
    PageList() = default;
    explicit PageList(QPDF& document);

    const std::vector<PageEntry>& pages() const { return pages_; }
    std::optional<int> indexOf(QPDFObjGen page) const;
    std::optional<int> indexOf(QPDFObjectHandle page) const;

private:
    std::vector<PageEntry> pages_;
    std::map<QPDFObjGen, int> indexByObject_;
};

} // namespace pelorin::validator
