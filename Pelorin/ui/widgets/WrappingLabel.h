#pragma once

#include <QLabel>

namespace pelorin {

// A plain-text label that wraps over as many lines as its text needs.
QLabel* wrappingLabel(const QString& text, QWidget* parent);

} // namespace pelorin
