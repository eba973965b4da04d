#include "engine/ops/SearchableCopyOperation.h"

#include "core/base/Finite.h"
#include "core/base/LocalError.h"
#include "core/bridge/JobFiles.h"
#include "core/model/DocumentLimits.h"
#include "core/pdf/DocumentShape.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/internal/QuietQpdf.h"
#include "engine/ops/DocumentCopy.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QUtil.hh>

#include <new>

namespace pelorin::engine {

namespace {

const std::string intact = " Your document is intact.";

SharedBytes readLayer(const std::filesystem::path& folder) {
    try {
        return JobFiles::readShared(folder / SearchableCopyOperation::layerName,
                                    static_cast<std::uint64_t>(DocumentLimits::maximumBytes),
                                    "The text layer is too large to merge." + intact);
    } catch (const LocalError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw LocalError("The text layer could not be read." + intact);
    }
}

void openLayer(QPDF& layer, const SharedBytes& bytes) {
    QuietQpdf::silence(layer);
    try {
        layer.processMemoryFile("layer", reinterpret_cast<const char*>(bytes.data()), bytes.size());
        DocumentShape::checkPageTree(layer);
        layer.getAllPages();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw LocalError("The text layer could not be opened." + intact);
    }
}

std::string number(double value) {
    return QUtil::double_to_string(value, 6);
}

std::string matrix(const Affine& m) {
    return number(m.a) + " " + number(m.b) + " " + number(m.c) + " " + number(m.d) + " " +
           number(m.e) + " " + number(m.f);
}

// The page's resources as a dictionary of its own, so that adding to them changes no other page
// that shares or inherits them.
QPDFObjectHandle ownResources(QPDFPageObjectHelper& page) {
    auto resources = page.getAttribute("/Resources", true);
    resources =
        resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
    auto xobjects = resources.getKey("/XObject");
    resources.replaceKey("/XObject", xobjects.isDictionary() ? xobjects.shallowCopy()
                                                             : QPDFObjectHandle::newDictionary());
    page.getObjectHandle().replaceKey("/Resources", resources);
    return resources;
}

void placeLayer(QPDF& document, QPDFPageObjectHelper page, const PageFrame& frame,
                QPDFPageObjectHelper layerPage) {
    const auto crop = layerPage.getCropBox(false, false).getArrayAsRectangle();
    const auto form = document.copyForeignObject(layerPage.getFormXObjectForPage());
    auto resources = ownResources(page);
    int suffix = 1;
    const auto name = resources.getUniqueResourceName("/TextLayer", suffix);
    resources.getKey("/XObject").replaceKey(name, form);
    const auto transform = SearchableCopyOperation::layerTransform(
        frame, std::min(crop.llx, crop.urx), std::min(crop.lly, crop.ury));
    // A box holding a real beyond the range of a double reads as infinite; no number written
    // into the content may be infinite or NaN.
    const auto& m = transform;
    if (!allFinite({m.a, m.b, m.c, m.d, m.e, m.f})) {
        throw LocalError("The text layer has a page box that is not a finite number." + intact);
    }
    page.addPageContents(QPDFObjectHandle::newStream(&document, "q\n"), true);
    page.addPageContents(QPDFObjectHandle::newStream(&document, "\nQ\nq " + matrix(transform) +
                                                                    " cm " + name + " Do Q\n"),
                         false);
}

} // namespace

Affine SearchableCopyOperation::layerTransform(const PageFrame& frame, double layerX,
                                               double layerY) {
    // Displayed point (X, Y), y upwards, is the device point (X, H - Y) of the page frame.
    const auto back = frame.toDevice(1, 1).inverted();
    const double height = frame.displayHeight();
    Affine transform{
        back.a, back.b, -back.c, -back.d, back.c * height + back.e, back.d * height + back.f};
    // The layer page's own origin moves to the displayed page's corner.
    transform.e -= transform.a * layerX + transform.c * layerY;
    transform.f -= transform.b * layerX + transform.d * layerY;
    return transform;
}

OperationResult SearchableCopyOperation::run(const json::Value& request,
                                             const std::filesystem::path& folder) {
    PDFDocument source(DocumentCopy::source(request, folder));
    const auto layerBytes = readLayer(folder);
    QPDF layer;
    openLayer(layer, layerBytes);
    auto& document = source.objects();
    const auto pages = document.getAllPages();
    const auto layerPages = layer.getAllPages();
    if (layerPages.size() != pages.size() || pages.size() != source.pageCount()) {
        throw LocalError("The text layer does not have one page for each page of the PDF." +
                         intact);
    }
    // Every frame is read before the first change, while the objects still match the bytes.
    std::vector<PageFrame> frames;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        frames.push_back(PageFrame::of(source, i));
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        placeLayer(document, QPDFPageObjectHelper(pages[i]), frames[i],
                   QPDFPageObjectHelper(layerPages[i]));
    }
    return DocumentCopy::finish(document, folder);
}

} // namespace pelorin::engine
