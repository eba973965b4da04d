#pragma once

#include "core/base/Bytes.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace pelorin {

// Small images of a document's pages, rendered lazily off the GUI thread: asking for a page that
// is not ready starts its render and answers none, and `ready` follows once its image is there
// or the page proved not to render (its placeholder stays, and it is not tried again). Each
// render thread opens its own Poppler document (PopplerThreadDocuments.h), so a document of a
// thousand pages shows at once and renders only the rows that are drawn. Rendered images are
// kept up to a bound and rendered again once dropped.
class PageThumbnails final : public QObject {
    Q_OBJECT

public:
    // The frame a thumbnail is shown in, in points.
    static constexpr QSizeF frame{64, 84};
    static constexpr int renderThreads = 2;
    // Kilobytes of images kept.
    static constexpr int keptKilobytes = 32 * 1024;

    // Over the PDF `bytes`; without bytes every page shows its placeholder.
    explicit PageThumbnails(std::optional<SharedBytes> bytes, QObject* parent = nullptr);
    // Stops the renders still running and waits for them.
    ~PageThumbnails() override;

    // The image of the 1-based source page `page`, the page as the PDF shows it (crop box and
    // its own /Rotate), sharp in `frame` at `pixelRatio` in either orientation. None while it
    // renders or when it cannot.
    QImage image(std::int64_t page, qreal pixelRatio);

signals:
    // The image of `page` is settled: ask again.
    void ready(std::int64_t page);

private:
    void finished(std::int64_t page, qreal pixelRatio, const QImage& image);

    QThreadPool pool_;
    std::optional<SharedBytes> bytes_;
    std::uint64_t serial_;
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
    qreal pixelRatio_ = 0;
    QCache<std::int64_t, QImage> images_{keptKilobytes};
    std::set<std::int64_t> pending_;
    std::set<std::int64_t> failed_;
    int requests_ = 0;
};

} // namespace pelorin
