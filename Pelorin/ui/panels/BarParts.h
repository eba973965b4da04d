#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

namespace pelorin {

// The parts the bars over the canvas share.
namespace BarParts {

// A text-only command in `font` that takes focus from Tab and shows it as a ring in every
// appearance.
QToolButton* command(const QString& title, const char* identifier, const QFont& font,
                     QWidget* parent);
// A frameless area that scrolls its texts vertically over the bar's own background. It takes no
// focus: the texts reach assistive technology as the bar's children, and Tab moves between the
// bar's commands.
QScrollArea* textArea(const char* identifier, QWidget* parent);
// A plain text that wraps over as many lines as it needs, from the top left.
QLabel* wrappingText(const char* identifier, QWidget* parent);

} // namespace BarParts

} // namespace pelorin
