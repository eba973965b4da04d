#pragma once

class QString;
class QToolButton;
class QWidget;

namespace pelorin {

// A command of a guidance bar above the canvas: a text-only tool button named `identifier`, in
// the callout size, reached by Tab and showing focus as a ring in every appearance.
QToolButton* barCommand(const QString& title, const char* identifier, QWidget* parent);

} // namespace pelorin
