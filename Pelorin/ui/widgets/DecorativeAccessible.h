#pragma once

class QWidget;

namespace pelorin {

// Marks `widget` as decoration that stands beside a text saying the same thing (an emblem beside
// the wordmark, a colour swatch beside its colour text): assistive technology is told it is not
// showing and gets no name for it, so a screen reader does not say the same thing twice. Call it
// before anything asks for the widget's accessible interface, in the widget's constructor.
void hideFromAssistiveTechnology(QWidget& widget);

} // namespace pelorin
