#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

#include <array>

namespace pelorin {

// A word-wrapped label that remembers its height at the last few widths it was measured at, for
// the text and font it had then. A layout asks a wrapped label its height at several widths on
// every pass (its own width, its size hint's, its minimum's), and each answer lays the whole
// text out again: in a column of hundreds of such labels that, not the drawing, is what a pass
// costs.
class MeasuredLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override;

private:
    struct Measure {
        int width = -1;
        int height = 0;
    };

    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable std::array<Measure, 4> measures_{};
    mutable std::size_t next_ = 0;
};

} // namespace pelorin
