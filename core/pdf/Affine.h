#pragma once

#include <cmath>

namespace pelorin {

// An affine map of the plane as PDF writes it: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // The map of the six numbers of a PDF matrix [a b c d e f].
    static Affine of(const double* m) { return {m[0], m[1], m[2], m[3], m[4], m[5]}; }

    double x(double px, double py) const { return a * px + c * py + e; }
    double y(double px, double py) const { return b * px + d * py + f; }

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

} // namespace pelorin
