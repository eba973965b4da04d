#include "Pelorin/ui/widgets/canvas/CanvasLinkAccessible.h"

#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QCoreApplication>
#include <QWindow>

namespace pelorin {

CanvasLinkAccessible::CanvasLinkAccessible(PDFCanvas& canvas, std::uint64_t generation, int index)
    : canvas_(&canvas), generation_(generation), index_(index) {}

const CanvasLink* CanvasLinkAccessible::link() const {
    if (!canvas_ || canvas_->textGeneration() != generation_)
        return nullptr;
    const CanvasPageText* text = canvas_->shownText();
    if (!text || index_ < 0 || index_ >= static_cast<int>(text->links.size()))
        return nullptr;
    return &text->links[static_cast<std::size_t>(index_)];
}

bool CanvasLinkAccessible::isValid() const {
    return link() != nullptr;
}

QWindow* CanvasLinkAccessible::window() const {
    return canvas_ ? canvas_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CanvasLinkAccessible::parent() const {
    return canvas_ ? QAccessible::queryAccessibleInterface(canvas_.data()) : nullptr;
}

QString CanvasLinkAccessible::target(const CanvasLink& link) {
    if (!link.uri.isEmpty())
        return link.uri;
    if (link.page)
        return QCoreApplication::translate("CanvasLinkAccessible", "Page %1").arg(*link.page + 1);
    return {};
}

QString CanvasLinkAccessible::text(QAccessible::Text kind) const {
    const CanvasLink* shown = link();
    if (!shown)
        return {};
    switch (kind) {
    case QAccessible::Name:
        if (!shown->text.isEmpty())
            return shown->text;
        if (!shown->contents.isEmpty())
            return shown->contents;
        return target(*shown);
    case QAccessible::Description:
        return target(*shown);
    default:
        return {};
    }
}

QRect CanvasLinkAccessible::rect() const {
    const CanvasLink* shown = link();
    return shown ? canvas_->onScreen(shown->rect) : QRect();
}

QAccessible::State CanvasLinkAccessible::state() const {
    QAccessible::State state;
    state.linked = true;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QRect visible(canvas_->viewport()->mapToGlobal(QPoint(0, 0)),
                        canvas_->viewport()->size());
    state.offscreen = !rect().intersects(visible);
    return state;
}

void* CanvasLinkAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList CanvasLinkAccessible::actionNames() const {
    return {pressAction()};
}

void CanvasLinkAccessible::doAction(const QString& actionName) {
    const CanvasLink* shown = link();
    if (!shown || actionName != pressAction() || !shown->page)
        return;
    canvas_->goToPage(*shown->page);
}

} // namespace pelorin
