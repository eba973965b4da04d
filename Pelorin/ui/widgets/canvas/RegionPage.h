#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasSource.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "core/base/Bytes.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace pelorin {

class PageTextSource;
class RegionPDFView;

// One page of a PDF, fitted to the widget, on which a person drags a rectangle: the rectangle,
// clipped to the page's crop box, goes to `choose` in page points. Shows the current rectangle
// dashed and the given rectangles highlighted. The document is opened, rendered and read off the
// GUI thread; the text of each page shown is reported once read.
class RegionPage final : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(const QRectF&)>;

    explicit RegionPage(SharedBytes data, QWidget* parent = nullptr,
                        CanvasOpener opener = PDFCanvas::defaultOpener());

    // 1-based; a page the document does not have is not shown.
    void setPage(int page);
    int page() const { return page_; }
    // Page points (default user space, y upward).
    void setRectangle(const QRectF& rectangle);
    void setSelected(std::vector<QRectF> selected);
    void setChoose(Choose choose);

    RegionPDFView& view() { return *view_; }

signals:
    // The text of `page` (1-based) was read; null when the page gave none.
    void pageTextRead(int page, std::shared_ptr<const pelorin::PageTextSource> text);

private:
    void showRequestedPage();
    void textShown();

    SharedBytes data_;
    RegionPDFView* view_ = nullptr;
    int page_ = 1;
};

} // namespace pelorin
