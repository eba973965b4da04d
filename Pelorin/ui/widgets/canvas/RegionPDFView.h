#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasSource.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"

#include <QWidget>

namespace pelorin {

class RegionOverlay;

// A canvas showing one fitted page with a RegionOverlay above its page area, kept the size of
// that area as the view is laid out.
class RegionPDFView final : public QWidget {
    Q_OBJECT

public:
    explicit RegionPDFView(QWidget* parent = nullptr,
                           CanvasOpener opener = PDFCanvas::defaultOpener());

    PDFCanvas& canvas() { return *canvas_; }
    RegionOverlay& overlay() { return *overlay_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PDFCanvasState state_;
    PDFCanvas* canvas_ = nullptr;
    RegionOverlay* overlay_ = nullptr;
};

} // namespace pelorin
