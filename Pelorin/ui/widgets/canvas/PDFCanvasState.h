#pragma once

#include "Pelorin/model/panels/ReadingOverlaySummary.h"
#include "Pelorin/ui/widgets/canvas/CanvasView.h"

#include <QObject>

namespace pelorin {

// Page, page count, zoom and overlay counts of one canvas, kept in step with its page view and
// shared with the views that show them (canvas bar, menus, reading-order strip). Other views
// command the page view through `view()`. Every value is republished only when it changes.
class PDFCanvasState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(int zoomPercent READ zoomPercent NOTIFY zoomPercentChanged)

public:
    explicit PDFCanvasState(QObject* parent = nullptr) : QObject(parent) {}

    // 1-based.
    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    // The view's scale factor × 100, rounded.
    int zoomPercent() const { return zoomPercent_; }
    const ReadingOverlaySummary& overlaySummary() const { return overlaySummary_; }
    void setOverlaySummary(const ReadingOverlaySummary& summary);

    // The page view of the canvas that attached last; none once it detached.
    CanvasView* view() const { return view_; }
    void attach(CanvasView& view);
    // Forgets `view` when it is the attached one (a canvas going away); another view stays.
    void detach(const CanvasView& view);

    // Copies page count, current page and zoom from the view; the current page stays when the
    // view shows no document or a page outside it.
    void synchronize(const CanvasView& view);

signals:
    void currentPageChanged();
    void pageCountChanged();
    void zoomPercentChanged();
    void overlaySummaryChanged();
    void viewChanged();

private:
    void publish(int& field, int value, void (PDFCanvasState::*changed)());

    int currentPage_ = 1;
    int pageCount_ = 0;
    int zoomPercent_ = 100;
    ReadingOverlaySummary overlaySummary_;
    CanvasView* view_ = nullptr;
};

} // namespace pelorin
