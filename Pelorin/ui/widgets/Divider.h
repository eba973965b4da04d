#pragma once

#include <QFrame>

namespace pelorin {

// A thin horizontal line between the parts of a column.
QFrame* divider(QWidget* parent);

} // namespace pelorin
