#include "core/structure/ContentItemQueries.h"

namespace pelorin {
namespace {

const std::vector<PDFContentItem>& topLevelItems(const PDFInspection& inspection) {
    static const std::vector<PDFContentItem> none;
    return inspection.content ? *inspection.content : none;
}

bool hasChildren(const PDFContentItem& item) {
    return item.children && !item.children->empty();
}

} // namespace

std::vector<PDFContentItem> allContentItems(const PDFInspection& inspection) {
    std::vector<PDFContentItem> items;
    for (const PDFContentItem& item : topLevelItems(inspection)) {
        items.push_back(item);
        if (hasChildren(item))
            items.insert(items.end(), item.children->begin(), item.children->end());
    }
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
