#pragma once

#include "core/pdf/Affine.h"
#include "core/pdf/PageContent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelorin {

// Grows a box point by point, each point mapped by `map`.
class BoundsAccumulator {
public:
    explicit BoundsAccumulator(const Affine& map) : map_(map) {}

    void add(double x, double y) {
        const double px = finite(map_.x(x, y));
        const double py = finite(map_.y(x, y));
        if (empty_) {
            box_ = {px, py, px, py};
            empty_ = false;
            return;
        }
        box_ = {std::min(box_.x0, px), std::min(box_.y0, py), std::max(box_.x1, px),
                std::max(box_.y1, py)};
    }

    bool empty() const { return empty_; }
    const PageRect& box() const { return box_; }

private:
    static double finite(double value) {
        constexpr double limit = 1e9;
        return std::isnan(value) ? 0 : std::clamp(value, -limit, limit);
    }

    Affine map_;
    PageRect box_;
    bool empty_ = true;
};

} // namespace pelorin
