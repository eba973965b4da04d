#pragma once

#include "core/base/Bytes.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>

namespace pelorin {

// What a page image shows: which document, which page, at which scale, which part.
struct PageImageKey {
    // The document's serial number in this process (PageImageRenderer::nextDocument).
    std::uint64_t document = 0;
    // 0-based.
    int page = 0;
    // Image pixels per point.
    double scale = 1;
    // The part of the displayed page (crop box, turned by /Rotate) rendered, in pixels at `scale`
    // with the displayed page's top-left corner at (0, 0).
    QRect region;

    bool operator==(const PageImageKey&) const = default;
};

struct PageImage {
    PageImageKey key;
    QImage image;
};

// Renders pages off the GUI thread with Poppler, each render thread with its own Poppler
// documents (PopplerThreadDocuments.h). Only the newest request counts: one that was overtaken
// is not started, or stops where it is, and reports nothing.
class PageImageRenderer final : public QObject {
    Q_OBJECT

public:
    explicit PageImageRenderer(QObject* parent = nullptr);
    // Waits for the renders still running (they stop early, being overtaken).
    ~PageImageRenderer() override;

    // A new serial number for a document opened in this process.
    static std::uint64_t nextDocument();

    // Renders `key` of the PDF `bytes` (whose serial number is key.document); `rendered` is
    // emitted on this object's thread unless a later request or cancel() came first.
    void request(const SharedBytes& bytes, const PageImageKey& key);
    void cancel();

signals:
    void rendered(const pelorin::PageImage& image);

private:
    QThreadPool pool_;
    std::shared_ptr<std::atomic<std::uint64_t>> latest_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
};

} // namespace pelorin
