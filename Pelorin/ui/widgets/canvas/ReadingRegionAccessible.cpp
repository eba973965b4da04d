/*
 * Answers assistive technology about one reading-order region by looking it up afresh on each
 * query. The object keeps just a canvas pointer, a generation and an index, and label, rectangles
 * and role are read through element(). Once the overlay has rebuilt its elements or the canvas is
 * gone, element() gives null and the queries fall back to empty text, an empty rectangle and the
 * invalid state.
 */
#include "Pelorin/ui/widgets/canvas/ReadingRegionAccessible.h"

#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QWindow>

namespace pelorin {

ReadingRegionAccessible::ReadingRegionAccessible(PDFCanvas& canvas, std::uint64_t generation,
                                                 std::size_t index)
    : canvas_(&canvas), generation_(generation), index_(index) {}

const ReadingRegionElement* ReadingRegionAccessible::element() const {
    if (!canvas_)
        return nullptr;
    const ReadingOverlayView& overlay = canvas_->readingOverlay();
    // A rebuild may put another region at the same index, so the generation must match before the
    // index means anything. The returned pointer leads into the overlay's vector, so callers use
    // it at once and don't store it.
    if (overlay.elementsGeneration() != generation_ || index_ >= overlay.elements().size())
        return nullptr;
    return &overlay.elements()[index_];
}

bool ReadingRegionAccessible::isValid() const {
    return element() != nullptr;
}

QWindow* ReadingRegionAccessible::window() const {
    return canvas_ ? canvas_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ReadingRegionAccessible::parent() const {
    return canvas_ ? QAccessible::queryAccessibleInterface(canvas_.data()) : nullptr;
}

QString ReadingRegionAccessible::text(QAccessible::Text kind) const {
    const ReadingRegionElement* shown = element();
    if (!shown || kind != QAccessible::Name)
        return {};
    return QString::fromStdString(shown->label);
}

QRect ReadingRegionAccessible::rect() const {
    const ReadingRegionElement* shown = element();
    if (!shown)
        return {};
    QRect united;
    // Uniting with a null rectangle gives the other one, so the first rectangle sets the bounds.
    // Without rectangles the result stays null, which state() reports as offscreen.
    for (const PageRectangle& r : shown->rects)
        united |= canvas_->onScreen({r.minX(), r.minY(), r.maxX(), r.maxY()});
    return united;
}

QAccessible::Role ReadingRegionAccessible::role() const {
    const ReadingRegionElement* shown = element();
    return shown && shown->pressTag ? QAccessible::Button : QAccessible::StaticText;
}

QAccessible::State ReadingRegionAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.readOnly = true;
    const QRect visible(canvas_->viewport()->mapToGlobal(QPoint(0, 0)),
                        canvas_->viewport()->size());
    state.offscreen = !rect().intersects(visible);
    return state;
}

void* ReadingRegionAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ReadingRegionAccessible::actionNames() const {
    const ReadingRegionElement* shown = element();
    if (!shown || !shown->pressTag)
        return {};
    return {pressAction()};
}

void ReadingRegionAccessible::doAction(const QString& actionName) {
    // A non-null element() also proves that canvas_ is still there for the call below.
    if (actionName != pressAction() || !element())
        return;
    canvas_->readingOverlay().pressElement(generation_, index_);
}

} // namespace pelorin
