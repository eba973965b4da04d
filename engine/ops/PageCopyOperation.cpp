#include "engine/ops/PageCopyOperation.h"

#include "engine/ops/DocumentCopy.h"
#include "engine/ops/KeptPages.h"
#include "engine/ops/NavigationPruning.h"
#include "engine/ops/PagePlanRequest.h"
#include "engine/ops/StructurePruning.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

void turn(QPDFObjectHandle page, int addedTurns) {
    auto rotate = page.getKey("/Rotate");
    auto written = rotate.isInteger() ? rotate.getIntValue() : 0;
    // A rotation that is no quarter turn is ignored by viewers, so it counts as none.
    const auto turns =
        ((written % 360 + 360) % 360) % 90 == 0 ? (written % 360 + 360) % 360 / 90 : 0;
    page.replaceKey("/Rotate", QPDFObjectHandle::newInteger((turns + addedTurns) % 4 * 90));
}

// Makes the page tree one flat list of the kept pages.
void arrange(QPDF& document, const std::vector<QPDFObjectHandle>& kept) {
    auto tree = document.getRoot().getKey("/Pages");
    for (auto page : kept) {
        page.replaceKey("/Parent", tree);
    }
    tree.replaceKey("/Kids", QPDFObjectHandle::newArray(kept));
    tree.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(kept.size())));
    document.updateAllPagesCache();
}

} // namespace

OperationResult PageCopyOperation::run(const json::Value& request,
                                       const std::filesystem::path& folder) {
    // qpdf reads the bytes in place, so they outlive the document.
    const auto source = DocumentCopy::source(request, folder);
    QPDF document;
    DocumentCopy::open(document, source);
    // qpdf's outline helper (KeptPages) follows /Next without noticing a loop.
    DocumentCopy::checkOutline(document);
    // Inherited attributes (resources, boxes, rotation) move onto the pages, which then stand
    // alone in the new page tree.
    document.pushInheritedAttributesToPage();
    auto all = document.getAllPages();
    std::vector<QPDFObjectHandle> kept;
    for (auto page : PagePlanRequest::read(request, static_cast<std::int64_t>(all.size()))) {
        kept.push_back(all[static_cast<std::size_t>(page.source - 1)]);
        turn(kept.back(), page.addedTurns);
    }
    KeptPages pages(document, all, kept);
    const auto droppedLinks = NavigationPruning::apply(document, pages);
    StructurePruning::apply(document, pages, droppedLinks);
    arrange(document, kept);
    return DocumentCopy::finish(document, folder);
}

} // namespace pelorin::engine
