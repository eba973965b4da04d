#pragma once

#include <QObject>

namespace pelorin {

// Keeps a mouse wheel that passes over a picker (a combo box, a spin box, a slider other than a
// scroll bar) from changing it unless the picker has the keyboard focus: the wheel scrolls what
// holds the picker instead, so scrolling a form never changes a recorded judgement or setting
// unnoticed. A picker no longer takes the focus from the wheel either. One guard watches every
// window and sheet of the running application for as long as it lives.
class WheelGuard final : public QObject {
    Q_OBJECT

public:
    // Starts watching the running application; widgets polished before keep their focus policy.
    explicit WheelGuard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pelorin
