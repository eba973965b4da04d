/*
 * Makes a wrapping label that shows markup characters as they are, owned by `parent`.
 */
#include "Pelorin/ui/widgets/WrappingLabel.h"

namespace pelorin {

QLabel* wrappingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace pelorin
