#pragma once

namespace pelorin {

// Makes assistive technology read every picker (QComboBox) of the application by its label (its
// accessible name, else the label that names it as its buddy) and its choice as its value, as it
// reads a text field. Qt's own interface names a picker on Linux by its current choice, so a
// screen reader announced "Not reviewed" where the person needed "Review result". Run once the
// application object exists: it must come after the interfaces Qt installs for its own widgets.
void installPickerAccessibility();

} // namespace pelorin
