#pragma once

#include "core/base/Bytes.h"
#include "core/model/ImageRegion.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace pelorin {

// The pictures of one review's image regions (ImageCrop::image, fitted into the row's frame),
// rendered off the GUI thread when a row first shows its region and kept, up to a bound as the
// page thumbnails are, so that redrawing the rows renders nothing again. Each render thread opens
// the PDF once (PopplerThreadDocuments.h). Regions are told apart by their page and bounds, which
// alone decide the picture.
class ImageCrops final : public QObject {
    Q_OBJECT

public:
    static constexpr int renderThreads = 2;
    // Kilobytes of pictures kept.
    static constexpr int keptKilobytes = 32 * 1024;

    explicit ImageCrops(SharedBytes pdf, QObject* parent = nullptr);
    // Stops the renders still waiting and waits for the running ones.
    ~ImageCrops() override;

    // The picture of `region` when it is ready: a null image when the region cannot be pictured,
    // none while it renders. Asking for one that is not ready starts its render, and `ready`
    // follows with the same key.
    std::optional<QImage> picture(const ImageRegion& region);
    // The picture when it is ready, without starting a render.
    std::optional<QImage> kept(const ImageRegion& region) const;
    static QString key(const ImageRegion& region);

signals:
    void ready(const QString& key);

private:
    void finished(const QString& key, const QImage& picture);

    QThreadPool pool_;
    SharedBytes pdf_;
    std::uint64_t serial_;
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
    QCache<QString, QImage> pictures_{keptKilobytes};
    std::set<QString> pending_;
    std::set<QString> failed_;
    int requests_ = 0;
};

} // namespace pelorin
