#include "core/pdf/ContentCollector.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/internal/CollectorDevice.h"
#include "core/pdf/internal/DocumentEngines.h"
#include "core/pdf/internal/InterpreterPage.h"
#include "core/pdf/internal/MemoryStream.h"
#include "core/pdf/internal/PageFailure.h"
#include "core/pdf/internal/PageStreams.h"

#include <Dict.h>
#include <Gfx.h>
#include <PDFDoc.h>
#include <Page.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace pelorin {

namespace {

void readGeometry(PageContent& content, Page& page) {
    content.mediaBox = pageRect(*page.getMediaBox());
    content.cropBox = pageRect(*page.getCropBox());
    content.rotation = ((page.getRotate() % 360) + 360) % 360;
}

// One pass of the interpreter over the page: its marked copy, or its own content when qpdf
// could not tokenize it.
void interpret(Page& page, PageStreams& streams, CollectorDevice& device, XRef* xref) {
    const std::unique_ptr<Gfx> gfx(page.createGfx(&device, 72, 72, 0, true, false, -1, -1, -1, -1,
                                                  false, &CollectorDevice::budgetSpent, &device));
    const auto& pageStream = streams.pageStream();
    Object contents =
        pageStream.indexed ? memoryStream(pageStream.content, new Dict(xref)) : page.getContents();
    gfx->saveState();
    gfx->display(&contents);
    gfx->restoreState();
}

// The streams of the page, its own and each form it drew, that qpdf parsed only by recovering.
std::vector<int> damagedStreams(const PageStreams& streams) {
    std::vector<int> damaged;
    for (std::size_t slot = 0; const auto* stream = streams.slot(slot); ++slot) {
        if (stream->damaged) {
            damaged.push_back(stream->id.getObj());
        }
    }
    return damaged;
}

PageContent collectPage(DocumentEngines& engines, QPDFObjectHandle page, std::size_t pageIndex,
                        const ContentLimits& limits) {
    Page* interpreted = &interpreterPage(engines, pageIndex);
    PageContent content;
    content.pageIndex = pageIndex;
    content.pageObject = page.getObjectID();
    readGeometry(content, *interpreted);
    PageStreams streams(engines, page, limits);
    if (streams.pageStream().overLimit) {
        content.truncated = true;
        return content;
    }
    CollectorDevice device(content, limits, streams, engines.markerPrefix);
    device.setDisplayProfile(engines.displayProfile);
    interpret(*interpreted, streams, device, engines.interpreter->getXRef());
    content.truncated = content.truncated || streams.overLimit();
    content.damagedStreams = damagedStreams(streams);
    return content;
}

} // namespace

PageContent ContentCollector::collect(PDFDocument& document, std::size_t pageIndex,
                                      const ContentLimits& limits) {
    auto& engines = document.engines();
    const auto& pages = engines.objects.getAllPages();
    if (pageIndex >= pages.size()) {
        throw std::out_of_range("page index beyond the document's pages");
    }
    return failingAs(unreadablePage,
                     [&] { return collectPage(engines, pages[pageIndex], pageIndex, limits); });
}

} // namespace pelorin
