#include "core/structure/ContentItemQueries.h"

namespace pelorin {

std::vector<PDFContentItem> allContentItems(const PDFInspection& inspection) {
    std::vector<PDFContentItem> items;
    visitAllContentItems(inspection, [&](const PDFContentItem& item) { items.push_back(item); });
    return items;
}

std::vector<PDFContentItem> coveredContent(const PDFInspection& inspection,
                                           const std::unordered_set<std::string>& assigned) {
    std::vector<PDFContentItem> covered;
    visitCoveredContent(inspection, assigned,
                        [&](const PDFContentItem& item) { covered.push_back(item); });
    return covered;
}

} // namespace pelorin
