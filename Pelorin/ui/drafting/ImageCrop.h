#pragma once

#include "core/base/Bytes.h"
#include "core/model/ImageRegion.h"

#include <QImage>
#include <QLabel>
#include <QRectF>
#include <QString>

#include <optional>

namespace Poppler {
class Document;
}

namespace pelorin {

class ImageCrops;

// The picture of one image region in the image review: the region cut out of its displayed page
// (crop box and page rotation applied), the same pixels the image analysis reads, fitted into 320
// by 200 points with a thin border. It takes its final size at once and asks `crops` for the
// picture when it is first painted, so that only the rows a person scrolls to are rendered; a
// region that cannot be pictured shows nothing. Screen readers skip it: the row's description
// field names the page.
class ImageCrop final : public QLabel {
    Q_OBJECT

public:
    static constexpr int shownWidth = 320;
    static constexpr int shownHeight = 200;

    ImageCrop(ImageCrops& crops, const ImageRegion& region, QWidget* parent = nullptr);

    // The part of the displayed page the region pictures, in points, origin at the page's lower
    // left: its bounds (left, bottom, right, top) clipped to the page of `pageSize`. None when
    // the bounds do not hold exactly four numbers or the page size two, when any of them is not
    // finite or lies beyond the largest page a PDF may have, or when nothing of the region with
    // area lies on the page.
    static std::optional<QRectF> area(const ImageRegion& region);
    // The region's picture: its area scaled by the smaller of 400 over the height and 640 over
    // the width, at most 3, on white. A null image when the region has no area, or the page
    // does not exist or the bytes do not open. Renders a PDF: call it off the GUI thread.
    static QImage image(ByteView pdf, const ImageRegion& region);
    static QImage image(Poppler::Document& document, const ImageRegion& region);
    // The picture as a row shows it: fitted into `shownWidth` by `shownHeight`.
    static QImage fitted(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void display(const QImage& picture);

    ImageCrops& crops_;
    ImageRegion region_;
    QString key_;
    bool asked_ = false;
};

} // namespace pelorin
