/*
 * Makes a flat horizontal line in the palette's Mid colour, owned by `parent` when given.
 */
#include "Pelorin/ui/widgets/Divider.h"

namespace pelorin {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace pelorin
