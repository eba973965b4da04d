#include "core/pdf/DocumentShape.h"

#include "core/pdf/PDFError.h"

#include <qpdf/QPDF.hh>

#include <set>
#include <utility>
#include <vector>

namespace pelorin {

namespace {

const std::string tooDeep =
    "The page tree of this PDF is nested too deeply to be read safely, so it cannot be opened.";
const std::string pagesLoop =
    "The page tree of this PDF loops back on itself, so it cannot be opened.";
const std::string outlineLoop =
    "The bookmarks of this PDF loop back on themselves, so they cannot be read.";

// True the first time an indirect object is met; a direct object cannot be met twice.
bool firstVisit(std::set<QPDFObjGen>& seen, QPDFObjectHandle object) {
    return !object.isIndirect() || seen.insert(object.getObjGen()).second;
}

} // namespace

void DocumentShape::checkPageTree(QPDF& document) {
    std::vector<std::pair<QPDFObjectHandle, std::size_t>> pending{
        {document.getRoot().getKey("/Pages"), 1}};
    std::set<QPDFObjGen> nodes;
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        auto kids = node.isDictionary() ? node.getKey("/Kids") : QPDFObjectHandle::newNull();
        if (!kids.isArray()) {
            continue; // a page, or damage that qpdf reports itself
        }
        if (depth > maximumPageTreeDepth) {
            throw PDFError(PDFError::Reason::damaged, tooDeep);
        }
        if (!firstVisit(nodes, node)) {
            throw PDFError(PDFError::Reason::damaged, pagesLoop);
        }
        for (auto kid : kids.aitems()) {
            pending.emplace_back(kid, depth + 1);
        }
    }
}

void DocumentShape::checkOutline(QPDF& document) {
    auto outlines = document.getRoot().getKey("/Outlines");
    if (!outlines.isDictionary()) {
        return;
    }
    std::vector<QPDFObjectHandle> pending{outlines.getKey("/First")};
    std::set<QPDFObjGen> items;
    while (!pending.empty()) {
        auto item = pending.back();
        pending.pop_back();
        for (; item.isDictionary(); item = item.getKey("/Next")) {
            if (!firstVisit(items, item)) {
                throw PDFError(PDFError::Reason::damaged, outlineLoop);
            }
            pending.push_back(item.getKey("/First"));
        }
    }
}

} // namespace pelorin
