/*
 * Keeps the last values a canvas view reported and signals the ones that differ. A value is stored
 * before its signal goes out, so a slot that reads the state back sees the new one.
 */
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"

#include <cmath>

namespace pelorin {

void PDFCanvasState::setOverlaySummary(const ReadingOverlaySummary& summary) {
    if (summary == overlaySummary_)
        return;
    overlaySummary_ = summary;
    emit overlaySummaryChanged();
}

void PDFCanvasState::attach(CanvasView& view) {
    if (view_ == &view)
        return;
    view_ = &view;
    emit viewChanged();
}

void PDFCanvasState::detach(const CanvasView& view) {
    // A canvas that goes away after another has attached must not unhook the newer one.
    if (view_ != &view)
        return;
    view_ = nullptr;
    emit viewChanged();
}

void PDFCanvasState::synchronize(const CanvasView& view) {
    const int count = view.pageCount();
    publish(pageCount_, count, &PDFCanvasState::pageCountChanged);
    // The view counts from 0 and the state from 1: index 1 of 5 pages is published as 2.
    if (const std::optional<int> index = view.currentPageIndex();
        index && *index >= 0 && *index < count)
        publish(currentPage_, *index + 1, &PDFCanvasState::currentPageChanged);
    const double percent = std::round(view.scaleFactor() * 100.0);
    // Converting NaN or an infinity to int is undefined, so the old zoom stays.
    if (std::isfinite(percent))
        publish(zoomPercent_, static_cast<int>(percent), &PDFCanvasState::zoomPercentChanged);
}

void PDFCanvasState::publish(int& field, int value, void (PDFCanvasState::*changed)()) {
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

} // namespace pelorin
