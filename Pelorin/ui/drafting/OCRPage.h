#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasSource.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "core/model/LocalTranscript.h"

#include <QWidget>

#include <optional>
#include <string>

namespace pelorin {

class OCRLineOutline;

// One page of the PDF a transcript was read from, fitted to the widget, with a recognised line's
// box outlined where its invisible text will lie: the box, a fraction of the displayed page, is
// brought back into page points through the page's crop box and rotation. Links on the page are
// never followed. The document is opened and rendered off the GUI thread.
class OCRPage final : public QWidget {
    Q_OBJECT

public:
    explicit OCRPage(QWidget* parent = nullptr, CanvasOpener opener = PDFCanvas::defaultOpener());

    // Shows page `page` (1-based; a page the document does not have leaves the view where it
    // is) of `data`, which `identity` names, with `line` outlined, or no outline without one.
    void show(const std::optional<SharedBytes>& data, const std::string& identity,
              std::int64_t page, const std::optional<OCRLine>& line);

    PDFCanvas& canvas() { return *canvas_; }
    // The outlined rectangle in page points, on the shown page; none when nothing is outlined.
    std::optional<QRectF> outline() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PDFCanvasState state_;
    PDFCanvas* canvas_ = nullptr;
    OCRLineOutline* outline_ = nullptr;
};

} // namespace pelorin
