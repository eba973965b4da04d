/*
 * Answers image requests from a cache and hands what is missing to a small thread pool. A job
 * works on its own copies of the request and sends the result back as a queued call, so the cache
 * and the pending and failed sets are touched on the object's own thread and need no lock. The
 * stop flag is atomic because the destructor sets it while jobs read it.
 */
#include "Pelorin/ui/tools/PageThumbnails.h"

#include "Pelorin/ui/widgets/canvas/PageImageRenderer.h"
#include "Pelorin/ui/widgets/canvas/PopplerThreadDocuments.h"

#include <poppler-qt6.h>

#include <QVariant>

#include <algorithm>

namespace pelorin {

namespace {

// The flag's address travels as an integer inside the variant, so the flag must outlive the
// render; the job's own shared pointer sees to that.
bool thumbnailStopped(const QVariant& payload) {
    return reinterpret_cast<const std::atomic<bool>*>(payload.value<quintptr>())->load();
}

// Pixels per point that show a page of `size` points sharp in the frame whether or not the plan
// turns it a quarter.
double thumbnailScale(const QSizeF& size, qreal pixelRatio) {
    const QSizeF frame = PageThumbnails::frame;
    const double upright = std::min(frame.width() / size.width(), frame.height() / size.height());
    const double turned = std::min(frame.width() / size.height(), frame.height() / size.width());
    // A 612 by 792 point page needs about 0.105 upright and 0.081 turned; the larger is kept, so
    // neither way enlarges the image. At a pixel ratio of 2 that gives 0.209, or about 15 dpi.
    return std::max(upright, turned) * pixelRatio;
}

QImage renderThumbnail(const SharedBytes& bytes, std::uint64_t serial, std::int64_t page,
                       qreal pixelRatio, const std::atomic<bool>& stopped) {
    Poppler::Document* document = popplerThreadDocument(bytes, serial);
    if (!document || page < 1 || page > document->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> shown = document->page(static_cast<int>(page - 1));
    if (!shown)
        return {};
    const QSizeF size = shown->pageSizeF(); // the crop box, turned by the page's /Rotate
    // Written as a negated comparison so that NaN is refused too; a zero side would divide by zero
    // in the scale.
    if (!(size.width() > 0) || !(size.height() > 0))
        return {};
    const double dpi = thumbnailScale(size, pixelRatio) * 72.0;
    QImage image = shown->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr,
                                        nullptr, thumbnailStopped,
                                        QVariant::fromValue(reinterpret_cast<quintptr>(&stopped)));
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

} // namespace

PageThumbnails::PageThumbnails(std::optional<SharedBytes> bytes, QObject* parent)
    : QObject(parent), bytes_(std::move(bytes)), serial_(PageImageRenderer::nextDocument()) {
    quietPopplerErrors();
    pool_.setMaxThreadCount(renderThreads);
}

PageThumbnails::~PageThumbnails() {
    // The flag goes up first so that running renders can stop early, then queued jobs are dropped,
    // and the wait makes sure no job still uses this object.
    stopped_->store(true);
    pool_.clear();
    pool_.waitForDone();
}

QImage PageThumbnails::image(std::int64_t page, qreal pixelRatio) {
    if (pixelRatio != pixelRatio_) {
        // Another screen: what was rendered for the last one is not sharp here.
        pixelRatio_ = pixelRatio;
        images_.clear();
        // pending_ is kept, as those renders will still report to finished, which drops them for
        // their old ratio.
        failed_.clear();
    }
    if (const QImage* kept = images_.object(page))
        return *kept;
    if (!bytes_ || failed_.contains(page) || pending_.contains(page))
        return {};
    pending_.insert(page);
    // The rows drawn last are the ones in view: they go first.
    pool_.start(
        [this, bytes = *bytes_, serial = serial_, stopped = stopped_, page, pixelRatio] {
            if (stopped->load())
                return;
            QImage made = renderThumbnail(bytes, serial, page, pixelRatio, *stopped);
            if (stopped->load())
                return;
            QMetaObject::invokeMethod(
                this,
                [this, page, pixelRatio, made = std::move(made)] {
                    finished(page, pixelRatio, made);
                },
                Qt::QueuedConnection);
        },
        ++requests_);
    return {};
}

void PageThumbnails::finished(std::int64_t page, qreal pixelRatio, const QImage& image) {
    pending_.erase(page);
    if (pixelRatio != pixelRatio_) {
        emit ready(page); // its row asks again, at the new ratio
        return;
    }
    if (image.isNull()) {
        failed_.insert(page);
    } else {
        // The added 1 keeps the cost above zero. A 128 by 168 image at four bytes a pixel costs 84
        // + 1 = 85, so about 385 of them fit; the cache owns the copy.
        const auto kilobytes = static_cast<qsizetype>(image.sizeInBytes() / 1024 + 1);
        images_.insert(page, new QImage(image), kilobytes);
    }
    emit ready(page);
}

} // namespace pelorin
