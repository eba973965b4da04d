#pragma once

#include <QStyleOptionViewItem>

class QPainter;

namespace pelorin {

// Draws what the style draws behind an item of a list (selection, hover and keyboard focus),
// without the item's text or icon, for delegates that draw the content themselves. `item` is
// the delegate's fully initialised option for the item.
void drawItemBackground(QPainter* painter, QStyleOptionViewItem item);

} // namespace pelorin
