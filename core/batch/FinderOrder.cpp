/*
 * Compares two names through one shared ICU collator and reduces the result to -1, 0 or 1. The
 * collator is built on the first call, and later calls only read it. Plain byte order decides
 * instead when no collator could be made, a name is too long for ICU's length type, or the
 * comparison itself fails.
 */
#include "core/batch/FinderOrder.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <climits>
#include <memory>
#include <string_view>

namespace pelorin {

namespace {

struct FinderCollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

using FinderCollator = std::unique_ptr<UCollator, FinderCollatorCloser>;

FinderCollator makeFinderCollator() {
    // The C and POSIX locales map to "en_US_POSIX", whose collation puts capitals before small
    // letters; a desktop without a language setting gets the root order instead.
    const std::string_view locale = uloc_getDefault();
    const bool posix = locale.find("POSIX") != std::string_view::npos;
    UErrorCode status = U_ZERO_ERROR;
    FinderCollator collator(ucol_open(posix ? "" : uloc_getDefault(), &status));
    if (U_FAILURE(status) || !collator) {
        // The status must be cleared before the second attempt, because ICU functions do nothing
        // when they are handed a failure code.
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
        if (U_FAILURE(status))
            return nullptr;
    }
    status = U_ZERO_ERROR;
    // Secondary strength ignores case but keeps accents apart: "A" equals "a", while "a" and "á"
    // differ. Names that differ only in case therefore compare as 0, and a sort has to be stable
    // to keep their order.
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    return collator;
}

int finderByteOrder(std::string_view left, std::string_view right) {
    const int order = left.compare(right);
    return order < 0 ? -1 : (order == 0 ? 0 : 1);
}

} // namespace

int finderCompare(std::string_view left, std::string_view right) {
    static const FinderCollator collator = makeFinderCollator();
    // The lengths are narrowed to int32_t below, so longer names must leave here.
    if (!collator || left.size() > INT_MAX || right.size() > INT_MAX)
        return finderByteOrder(left, right);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ucol_strcollUTF8(collator.get(), left.data(), static_cast<int32_t>(left.size()),
                         right.data(), static_cast<int32_t>(right.size()), &status);
    if (U_FAILURE(status))
        return finderByteOrder(left, right);
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

} // namespace pelorin
