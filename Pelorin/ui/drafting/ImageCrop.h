#pragma once

#include "Pelorin/model/shell/Executor.h"
#include "core/base/Bytes.h"
#include "core/model/ImageRegion.h"

#include <QImage>
#include <QLabel>

namespace pelorin {

// The picture of one image region in the image review: the region cut out of its displayed page
// (crop box and page rotation applied), the same pixels the image analysis reads. It is rendered
// on `executor` once the row is built and shown fitted into 320 by 200 points with a thin border;
// a region that cannot be pictured shows nothing. Screen readers skip it: the row's description
// field names the page.
class ImageCrop final : public QLabel {
    Q_OBJECT

public:
    static constexpr int shownWidth = 320;
    static constexpr int shownHeight = 200;

    ImageCrop(SharedBytes pdf, const ImageRegion& region, Executor& executor,
              QWidget* parent = nullptr);

    // The region's picture: its bounds (left, bottom, right, top in points of the displayed
    // page, origin at its lower left) scaled by the smaller of 400 over the height and 640 over
    // the width, at most 3, on white. A null image when the bounds do not hold exactly four
    // numbers, the region has no width or height, or the page does not exist or the bytes do not
    // open. Renders a PDF: call it off the GUI thread.
    static QImage image(ByteView pdf, const ImageRegion& region);
};

} // namespace pelorin
