/*
 * Answers both height questions from four remembered widths, which `measure` fills in turn on a
 * miss and `invalidate` empties.
 */
#include "Pelorin/ui/widgets/MeasuredColumn.h"

namespace pelorin {

const MeasuredColumn::Measure& MeasuredColumn::measure(int width) const {
    for (const Measure& known : measures_)
        if (known.width == width)
            return known;
    const int height = QVBoxLayout::heightForWidth(width);
    Measure& made = measures_[next_];
    next_ = (next_ + 1) % measures_.size();
    // The height is stored before the least height is asked for: the inner question then finds
    // this entry instead of starting the same measurement again without end.
    made = {width, height, 0};
    // The least height asks this column's height again, which is known by now.
    made.least = QVBoxLayout::minimumHeightForWidth(width);
    return made;
}

int MeasuredColumn::heightForWidth(int width) const {
    if (!hasHeightForWidth())
        return -1;
    return measure(width).height;
}

int MeasuredColumn::minimumHeightForWidth(int width) const {
    if (!hasHeightForWidth())
        return -1;
    return measure(width).least;
}

void MeasuredColumn::invalidate() {
    measures_.fill({});
    QVBoxLayout::invalidate();
}

} // namespace pelorin
