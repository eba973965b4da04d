#include "Pelorin/ui/widgets/canvas/RegionPage.h"

#include "Pelorin/ui/widgets/canvas/CanvasContent.h"
#include "Pelorin/ui/widgets/canvas/RegionOverlay.h"
#include "Pelorin/ui/widgets/canvas/RegionPDFView.h"

#include <QVBoxLayout>

namespace pelorin {

RegionPage::RegionPage(SharedBytes data, QWidget* parent, CanvasOpener opener)
    : QWidget(parent), data_(std::move(data)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new RegionPDFView(this, std::move(opener));
    layout->addWidget(view_);
    connect(&view_->canvas(), &PDFCanvas::pageTextShown, this, &RegionPage::textShown);
    showRequestedPage();
}

void RegionPage::setPage(int page) {
    if (page == page_)
        return;
    page_ = page;
    showRequestedPage();
}

void RegionPage::setRectangle(const QRectF& rectangle) {
    view_->overlay().setRegion(rectangle);
}

void RegionPage::setSelected(std::vector<QRectF> selected) {
    view_->overlay().setHighlights(std::move(selected));
}

void RegionPage::setChoose(Choose choose) {
    view_->overlay().setChoose(std::move(choose));
}

void RegionPage::showRequestedPage() {
    // The bytes stay those given at construction, so one identity names them; each page asked
    // for is a new request that the canvas follows once the document is open.
    CanvasContent content;
    content.data = data_;
    content.identity = "region-page";
    content.page = page_;
    view_->canvas().setContent(content);
}

void RegionPage::textShown() {
    const CanvasPageText* text = view_->canvas().shownText();
    if (!text)
        return;
    emit pageTextRead(text->page + 1, text->source);
}

} // namespace pelorin
