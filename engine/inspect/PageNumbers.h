#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace pelorin::engine {

// The 1-based physical page number of each page object, as qpdf lists the page tree.
class PageNumbers {
public:
    explicit PageNumbers(QPDF& document);

    // The number of `page`, or nothing when it is no page of the document.
    std::optional<std::int64_t> of(QPDFObjectHandle page) const;

    // The page object of 1-based page `number`, or null when there is none.
    QPDFObjectHandle page(std::int64_t number) const;

    std::int64_t count() const { return static_cast<std::int64_t>(pages_.size()); }

    // The page objects in page order.
    const std::vector<QPDFObjectHandle>& pages() const { return pages_; }

private:
    std::vector<QPDFObjectHandle> pages_;
    std::map<QPDFObjGen, std::int64_t> numbers_;
};

} // namespace pelorin::engine
