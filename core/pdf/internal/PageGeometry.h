#pragma once

#include "core/pdf/PageContent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelorin {

// An affine map of the plane as PDF writes it: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine of(const double* m) { return {m[0], m[1], m[2], m[3], m[4], m[5]}; }

    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + e;
        outY = b * x + d * y + f;
    }

    // This map followed by `next`.
    Affine then(const Affine& next) const {
        return {a * next.a + b * next.c,          a * next.b + b * next.d,
                c * next.a + d * next.c,          c * next.b + d * next.d,
                e * next.a + f * next.c + next.e, e * next.b + f * next.d + next.f};
    }

    // The inverse map; the identity when this map flattens the plane.
    Affine inverted() const {
        const double det = a * d - b * c;
        if (!std::isfinite(det) || det == 0) {
            return {};
        }
        return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
    }
};

// Grows a box point by point, each point mapped by `map`.
class BoundsAccumulator {
public:
    explicit BoundsAccumulator(const Affine& map) : map_(map) {}

    void add(double x, double y) {
        double px = 0;
        double py = 0;
        map_.apply(x, y, px, py);
        px = finite(px);
        py = finite(py);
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
