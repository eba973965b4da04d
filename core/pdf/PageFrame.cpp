/*
 * Turns a page's crop box and /Rotate into the displayed size and the matrix from user space to
 * pixels. The stored rotation is interpreted in quarterTurns alone; the size methods and toDevice
 * both go through it, so they agree on when the sides are exchanged. The matrix also subtracts the
 * crop box's origin, so a box that does not start at 0 0 still begins at pixel 0 0.
 */
#include "core/pdf/PageFrame.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/internal/DocumentEngines.h"
#include "core/pdf/internal/InterpreterPage.h"
#include "core/pdf/internal/PageFailure.h"

#include <Page.h>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>

namespace pelorin {

namespace {

std::int64_t writtenRotation(QPDFObjectHandle page) {
    auto rotate = QPDFPageObjectHelper(page).getAttribute("/Rotate", false);
    return rotate.isInteger() ? rotate.getIntValue() : 0;
}

} // namespace

PageFrame PageFrame::of(PDFDocument& document, std::size_t pageIndex) {
    auto& engines = document.engines();
    // Looked up ahead of failingAs, so a bad index leaves as the std::out_of_range of at().
    const auto page = engines.objects.getAllPages().at(pageIndex);
    return failingAs(unreadablePage, [&] {
        return PageFrame{pageRect(*interpreterPage(engines, pageIndex).getCropBox()),
                         writtenRotation(page)};
    });
}

int PageFrame::quarterTurns() const {
    // In C++ the remainder of a negative number is not positive, hence the added 360: -90 becomes
    // 270 and gives 3 turns, 450 becomes 90 and gives 1.
    const auto reduced = ((rotation % 360) + 360) % 360;
    return reduced % 90 == 0 ? static_cast<int>(reduced / 90) : 0;
}

double PageFrame::displayWidth() const {
    return quarterTurns() % 2 == 0 ? cropBox.x1 - cropBox.x0 : cropBox.y1 - cropBox.y0;
}

double PageFrame::displayHeight() const {
    return quarterTurns() % 2 == 0 ? cropBox.y1 - cropBox.y0 : cropBox.x1 - cropBox.x0;
}

bool PageFrame::hasUsableSize() const {
    const auto usable = [](double side) {
        return std::isfinite(side) && side > 0 && side <= maxSide;
    };
    return usable(displayWidth()) && usable(displayHeight());
}

Affine PageFrame::toDevice(double scaleX, double scaleY) const {
    const auto& box = cropBox;
    switch (quarterTurns()) {
    case 1: // the page's left edge becomes the top edge
        return {0, scaleY, scaleX, 0, -scaleX * box.y0, -scaleY * box.x0};
    case 2:
        return {-scaleX, 0, 0, scaleY, scaleX * box.x1, -scaleY * box.y0};
    case 3: // the page's right edge becomes the top edge
        return {0, -scaleY, -scaleX, 0, scaleX * box.y1, scaleY * box.x1};
    default:
        // For a box 0 0 612 792 and both scales 2, (0, 792) maps to (0, 0) and (612, 0) to (1224,
        // 1584).
        return {scaleX, 0, 0, -scaleY, -scaleX * box.x0, scaleY * box.y1};
    }
}

} // namespace pelorin
