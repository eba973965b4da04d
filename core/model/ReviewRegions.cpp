/*
 * Converts the reply on images and formulas to and from JSON and compares two replies. Regions are
 * compared in list order, so the same regions in another order make the replies unequal.
 */
#include "core/model/ReviewRegions.h"

#include "core/base/TextEquality.h"

#include <algorithm>

namespace pelorin {
namespace {

bool sameFormulas(const std::map<std::string, std::string>& a,
                  const std::map<std::string, std::string>& b) {
    // Both maps iterate in key order, so equal ids meet at the same position. Maps of different
    // size are unequal.
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) {
        return x.first == y.first && TextEquality::equal(x.second, y.second);
    });
}

} // namespace

ReviewRegions ReviewRegions::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::vector<ImageRegion>>("regions"),
            reader.required<std::map<std::string, std::string>>("formulas")};
}

json::OrderedValue ReviewRegions::toJson() const {
    return json::ObjectWriter().add("regions", regions).add("formulas", formulas).take();
}

bool ReviewRegions::operator==(const ReviewRegions& other) const {
    return regions == other.regions && sameFormulas(formulas, other.formulas);
}

} // namespace pelorin
