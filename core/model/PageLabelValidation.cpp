/*
 * Checks a page-label table in one pass, carrying along the page of the range before, so that
 * order, uniqueness and the start on page 1 all follow from comparing neighbours.
 */
#include "core/model/PageLabelRange.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pelorin {
namespace {

// The numbering styles of the PDF page-label dictionary (ISO 32000-2, 12.4.2), and the empty style
// for a prefix without a number.
constexpr std::array<std::string_view, 6> styles{"", "D", "r", "R", "a", "A"};

// A `previousPage` of 0 stands for no range yet and forces page 1. In a document of 10 pages,
// ranges on 1, 5 and 5 fail at the third, as 5 > 5 is false.
bool isSound(const PageLabelRange& range, std::int64_t previousPage, std::int64_t pages) {
    return range.page > previousPage && range.page <= pages &&
           (previousPage > 0 || range.page == 1) && std::ranges::count(styles, range.style) > 0 &&
           range.start >= 1 && range.start <= 1'000'000 && Text::graphemeCount(range.prefix) <= 120;
}

} // namespace

void PageLabelRange::validate(const std::vector<PageLabelRange>& ranges, std::int64_t pages) {
    // The second test lets an empty table pass even if `pages` is negative.
    if (static_cast<std::int64_t>(ranges.size()) > pages && !ranges.empty())
        throw LocalError("Use at most one label range per page.");
    std::int64_t previousPage = 0;
    for (const auto& range : ranges) {
        if (!isSound(range, previousPage, pages)) {
            throw LocalError("Page-label ranges start on physical page 1, increase without "
                             "duplicates and use a positive start number.");
        }
        previousPage = range.page;
    }
}

} // namespace pelorin
