/*
 * Renders region pictures on a small thread pool and keeps the results. A request is answered from
 * the kept pictures or failures, or else queued once; the worker posts its image back to this
 * object's thread, where finished() stores it and emits ready. The containers are touched only
 * outside the workers, so they need no lock.
 */
#include "Pelorin/ui/drafting/ImageCrops.h"

#include "Pelorin/ui/drafting/ImageCrop.h"
#include "Pelorin/ui/widgets/canvas/PageImageRenderer.h"
#include "Pelorin/ui/widgets/canvas/PopplerThreadDocuments.h"

#include <poppler-qt6.h>

namespace pelorin {

ImageCrops::ImageCrops(SharedBytes pdf, QObject* parent)
    : QObject(parent), pdf_(std::move(pdf)), serial_(PageImageRenderer::nextDocument()) {
    quietPopplerErrors();
    pool_.setMaxThreadCount(renderThreads);
}

ImageCrops::~ImageCrops() {
    // The flag comes first so that running jobs stop early, then waiting jobs are dropped. The
    // final wait matters because jobs use this object's address.
    stopped_->store(true);
    pool_.clear();
    pool_.waitForDone();
}

QString ImageCrops::key(const ImageRegion& region) {
    QString key = QString::number(region.page);
    // Seventeen significant digits tell any two different doubles apart.
    for (const double bound : region.bounds)
        key += QLatin1Char(' ') + QString::number(bound, 'g', 17);
    return key;
}

std::optional<QImage> ImageCrops::kept(const ImageRegion& region) const {
    const QString wanted = key(region);
    if (const QImage* picture = pictures_.object(wanted))
        return *picture;
    // Failures are remembered for good, so a region that cannot be pictured is not rendered again.
    if (failed_.contains(wanted))
        return QImage();
    return std::nullopt;
}

std::optional<QImage> ImageCrops::picture(const ImageRegion& region) {
    if (std::optional<QImage> ready = kept(region))
        return ready;
    const QString wanted = key(region);
    // A second request during a render only waits for the same signal.
    if (!pending_.insert(wanted).second)
        return std::nullopt;
    // The rows painted last are the ones in view: they go first.
    pool_.start(
        [this, pdf = pdf_, serial = serial_, stopped = stopped_, region, wanted] {
            if (stopped->load())
                return;
            QImage made;
            if (Poppler::Document* document = popplerThreadDocument(pdf, serial))
                made = ImageCrop::fitted(ImageCrop::image(*document, region));
            if (stopped->load())
                return;
            // This object waits for its renders before it goes, so it is there to receive it.
            QMetaObject::invokeMethod(
                this, [this, wanted, made = std::move(made)] { finished(wanted, made); },
                Qt::QueuedConnection);
        },
        ++requests_);
    return std::nullopt;
}

void ImageCrops::finished(const QString& key, const QImage& picture) {
    // Cleared before ready is emitted, so a listener may ask again at once.
    pending_.erase(key);
    if (picture.isNull()) {
        failed_.insert(key);
    } else {
        // The added one keeps small pictures from costing nothing: 204800 bytes count as 201. The
        // cache owns the new image.
        const auto kilobytes = static_cast<qsizetype>(picture.sizeInBytes() / 1024 + 1);
        pictures_.insert(key, new QImage(picture), kilobytes);
    }
    emit ready(key);
}

} // namespace pelorin
