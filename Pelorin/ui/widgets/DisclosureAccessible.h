#pragma once

class QAbstractButton;

namespace pelorin {

// Makes assistive technology meet `toggle`, the checkable button that shows and hides a group's
// content, as a button that can expand and says whether it is expanded (checked) or collapsed.
// Qt's own interface reads it as a check box, checked or not, which says nothing of what it
// shows. Call it where the toggle is made: an interface made for it before is dropped, which a
// client may still hold.
void readAsDisclosure(QAbstractButton& toggle);

} // namespace pelorin
