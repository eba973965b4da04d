#pragma once

#include <QLabel>

namespace pelorin {

// A text kept on one line that gives way to its neighbours: with too little room it ends in "…"
// rather than widening its bar. Its text and accessible name stay whole.
class OneLineLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pelorin
