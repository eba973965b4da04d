#pragma once

class QWidget;

namespace pelorin {

// Makes assistive technology meet `picker`, a row of segments of which one is chosen, as a group
// named by the picker's accessible name, and each of its buttons as a radio button, checked while
// it shows chosen. Qt's own interface reads a checkable button as a check box, so a screen reader
// said "Light, check box, not checked" and never that the choices exclude one another. The
// segments are the picker's own buttons, made before or after. Call it where the picker is made:
// an interface made for it or its buttons before is dropped, which a client may still hold.
void readAsSegmentedPicker(QWidget& picker);

} // namespace pelorin
