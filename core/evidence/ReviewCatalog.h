#pragma once

// The fixed checklist against which a person records human review results for one exact output:
// the 55 success criteria of WCAG 2.2 at levels A and AA in the standard's numbering order, seven
// checks specific to tagged PDF and two reader tests. Every consumer produces its rows in this
// order. Only a recorded human result completes an item; machine validation never does.

#include "core/evidence/ReviewCriterion.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace pelorin::ReviewCatalog {

// The number of criteria; the review gate counts completion against it.
inline constexpr std::size_t count = 64;

// The criteria in catalogue order; ids are unique. Constant data, safe to read from any thread.
extern const std::array<ReviewCriterion, count> criteria;

// The criterion whose id equals `id` exactly (case-sensitive), or null.
const ReviewCriterion* find(std::string_view id);

} // namespace pelorin::ReviewCatalog
