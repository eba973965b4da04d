/*
 * Presents the canvas to assistive tools as a read-only document that has text and, as children,
 * its links and reading regions. Text queries read whatever page text the canvas shows at that
 * moment. Children are kept as registered ids: `links` and `regions` each rebuild their list when
 * its generation number changes, and `children` merges the two in the order `canvasChildOrder`
 * gives. The interfaces behind the ids have no widget of their own to end with, so this class
 * deletes them when a list is replaced and when it is destroyed itself.
 */
#include "Pelorin/ui/widgets/canvas/CanvasAccessible.h"

#include "Pelorin/ui/widgets/canvas/CanvasChildOrder.h"
#include "Pelorin/ui/widgets/canvas/CanvasLinkAccessible.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/canvas/ReadingRegionAccessible.h"

#include <algorithm>

namespace pelorin {

namespace {

QAccessibleInterface* canvasFactory(const QString&, QObject* object) {
    // A null answer tells Qt that this factory does not serve the object.
    if (auto* canvas = qobject_cast<PDFCanvas*>(object))
        return new CanvasAccessible(canvas);
    return nullptr;
}

// The line of `text` that holds the character at `offset`; none for a line feed between lines.
const CanvasTextLine* lineAt(const CanvasPageText& text, int offset) {
    const auto found = std::find_if(text.lines.begin(), text.lines.end(), [&](const auto& line) {
        return offset >= line.start && offset < line.start + line.length;
    });
    return found != text.lines.end() ? &*found : nullptr;
}

// The part of a line's box that its character `index` takes, the characters spread evenly
// across it: the page layer gives each line its box, not each character.
PageRect characterBox(const CanvasTextLine& line, int index) {
    // `lineAt` does not return a line of length 0, so its result can be divided by here. A box
    // from 100 to 200 with 20 characters gives 5 each, so index 3 takes 115 to 120.
    const double width = (line.box.x1 - line.box.x0) / line.length;
    return {line.box.x0 + width * index, line.box.y0, line.box.x0 + width * (index + 1),
            line.box.y1};
}

bool contains(const PageRect& box, QPointF point) {
    return point.x() >= box.x0 && point.x() <= box.x1 && point.y() >= box.y0 && point.y() <= box.y1;
}

} // namespace

CanvasAccessible::CanvasAccessible(PDFCanvas* canvas)
    : QAccessibleWidget(canvas, QAccessible::Document) {}

CanvasAccessible::~CanvasAccessible() {
    for (const QAccessible::Id id : links_)
        QAccessible::deleteAccessibleInterface(id);
    for (const QAccessible::Id id : regions_)
        QAccessible::deleteAccessibleInterface(id);
}

void CanvasAccessible::install() {
    // The static initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    static_cast<void>(installed);
}

PDFCanvas& CanvasAccessible::canvas() const {
    return *static_cast<PDFCanvas*>(widget());
}

const CanvasPageText* CanvasAccessible::shown() const {
    return canvas().shownText();
}

QAccessible::State CanvasAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.busy = canvas().loading();
    return state;
}

QString CanvasAccessible::text(QAccessible::Text kind) const {
    // A description set on the canvas itself wins over the one made from the page.
    if (kind == QAccessible::Description && canvas().accessibleDescription().isEmpty())
        return canvas().pageDescription();
    return QAccessibleWidget::text(kind);
}

const std::vector<QAccessible::Id>& CanvasAccessible::links() const {
    const std::uint64_t generation = canvas().textGeneration();
    if (generation == linksFor_)
        return links_;
    for (const QAccessible::Id id : links_)
        QAccessible::deleteAccessibleInterface(id);
    links_.clear();
    // The generation is noted even when there is no text, so that an empty list is not rebuilt at
    // every query.
    linksFor_ = generation;
    if (const CanvasPageText* text = shown()) {
        for (int index = 0; index < static_cast<int>(text->links.size()); ++index)
            links_.push_back(QAccessible::registerAccessibleInterface(
                new CanvasLinkAccessible(canvas(), generation, index)));
    }
    return links_;
}

const std::vector<QAccessible::Id>& CanvasAccessible::regions() const {
    const ReadingOverlayView& overlay = canvas().readingOverlay();
    const std::uint64_t generation = overlay.elementsGeneration();
    if (generation == regionsFor_)
        return regions_;
    for (const QAccessible::Id id : regions_)
        QAccessible::deleteAccessibleInterface(id);
    regions_.clear();
    regionsFor_ = generation;
    // A hidden overlay gives no regions, though its generation is still noted above.
    if (canvas().overlayHost().shown()) {
        for (std::size_t index = 0; index < overlay.elements().size(); ++index)
            regions_.push_back(QAccessible::registerAccessibleInterface(
                new ReadingRegionAccessible(canvas(), generation, index)));
    }
    return regions_;
}

const std::vector<QAccessible::Id>& CanvasAccessible::children() const {
    // Both lists are brought up to date first, since that is what moves the two generations
    // compared below. Using `children_` without this could hand out ids that have been deleted.
    const std::vector<QAccessible::Id>& links = this->links();
    const std::vector<QAccessible::Id>& regions = this->regions();
    if (childrenFor_ == std::pair(linksFor_, regionsFor_))
        return children_;
    childrenFor_ = {linksFor_, regionsFor_};
    std::vector<PageRect> linkBoxes;
    // The boxes are collected in the order in which the ids were registered, so an index that
    // `canvasChildOrder` gives back for a box also finds its id.
    if (const CanvasPageText* text = shown(); text && !links.empty()) {
        for (const CanvasLink& link : text->links)
            linkBoxes.push_back(link.rect);
    }
    std::vector<std::vector<PageRectangle>> regionBoxes;
    if (!regions.empty()) {
        for (const ReadingRegionElement& element : canvas().readingOverlay().elements())
            regionBoxes.push_back(element.rects);
    }
    children_.clear();
    for (const CanvasChild& child : canvasChildOrder(linkBoxes, regionBoxes))
        children_.push_back(child.link ? links[child.index] : regions[child.index]);
    return children_;
}

int CanvasAccessible::childCount() const {
    return static_cast<int>(children().size());
}

QAccessibleInterface* CanvasAccessible::child(int index) const {
    const std::vector<QAccessible::Id>& ids = children();
    if (index < 0 || index >= static_cast<int>(ids.size()))
        return nullptr;
    return QAccessible::accessibleInterface(ids[static_cast<std::size_t>(index)]);
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<QAccessible::Id>& ids = children();
    for (std::size_t index = 0; index < ids.size(); ++index) {
        // The caller has an interface and the list holds ids, so each id is resolved before
        // comparing; an interface that is not a child gives -1.
        if (QAccessible::accessibleInterface(ids[index]) == child)
            return static_cast<int>(index);
    }
    return -1;
}

QAccessibleInterface* CanvasAccessible::childAt(int x, int y) const {
    // Where children overlap, the first in child order is returned.
    for (int index = 0; index < childCount(); ++index) {
        QAccessibleInterface* link = child(index);
        if (link && link->rect().contains(x, y))
            return link;
    }
    return nullptr;
}

void* CanvasAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast picks out the text base before the pointer becomes `void*`. The caller casts it
    // straight back to that interface, so a plain `this` could point at the wrong part of the
    // object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// An empty range at 0 is reported whichever selection is asked for.
void CanvasAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

int CanvasAccessible::cursorPosition() const {
    // Clamped on reading too, because the page may have changed since the cursor was set: a cursor
    // at 500 reads as 120 on a page of 120 characters.
    return std::clamp(cursor_, 0, characterCount());
}

void CanvasAccessible::setCursorPosition(int position) {
    cursor_ = std::clamp(position, 0, characterCount());
}

QString CanvasAccessible::text(int startOffset, int endOffset) const {
    const CanvasPageText* page = shown();
    if (!page)
        return {};
    const int start = std::clamp(startOffset, 0, static_cast<int>(page->text.size()));
    // The end is clamped from `start` up, so a reversed range gives an empty text. On a page of
    // 100 characters, 90 to 130 gives the last 10.
    const int end = std::clamp(endOffset, start, static_cast<int>(page->text.size()));
    return page->text.mid(start, end - start);
}

int CanvasAccessible::characterCount() const {
    const CanvasPageText* page = shown();
    return page ? static_cast<int>(page->text.size()) : 0;
}

QRect CanvasAccessible::characterRect(int offset) const {
    const CanvasPageText* page = shown();
    const CanvasTextLine* line = page ? lineAt(*page, offset) : nullptr;
    if (!line)
        return {};
    return canvas().onScreen(characterBox(*line, offset - line->start));
}

int CanvasAccessible::offsetAtPoint(const QPoint& point) const {
    const CanvasPageText* page = shown();
    const std::optional<QPointF> onPage = canvas().pageAt(point);
    if (!page || !onPage)
        return -1;
    for (const CanvasTextLine& line : page->lines) {
        if (!contains(line.box, *onPage))
            continue;
        const double width = line.box.x1 - line.box.x0;
        const double across = width > 0 ? (onPage->x() - line.box.x0) / width : 0;
        // Reverses the even spread of `characterBox`. For a line that starts at offset 10, with 20
        // characters from x 100 to 200, x 117 gives 0.17 * 20 = 3.4 and so offset 13. The right
        // edge would give index 20 and is held to 19, the last character; an empty line gives its
        // start.
        return line.start +
               std::clamp(static_cast<int>(across * line.length), 0, std::max(0, line.length - 1));
    }
    return -1;
}

// The whole text is one run without attributes, whatever offset is asked about.
QString CanvasAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace pelorin
