/*
 * Looks a width up among four remembered heights before asking `QLabel`, and replaces entries in
 * turn on a miss. A changed text or font empties them first.
 */
#include "Pelorin/ui/widgets/MeasuredLabel.h"

namespace pelorin {

int MeasuredLabel::heightForWidth(int width) const {
    if (text() != measuredText_ || font() != measuredFont_) {
        measuredText_ = text();
        measuredFont_ = font();
        measures_.fill({});
    }
    for (const Measure& measure : measures_)
        if (measure.width == width)
            return measure.height;
    const int height = QLabel::heightForWidth(width);
    measures_[next_] = {width, height};
    next_ = (next_ + 1) % measures_.size();
    return height;
}

} // namespace pelorin
