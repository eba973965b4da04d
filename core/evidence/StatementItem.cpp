/*
 * Maps a stored review status to a state and a state to its display text, with "open" as the
 * fallback in both directions.
 */
#include "core/evidence/StatementItem.h"

namespace pelorin {

// The switch has no default; `open` leaves it and shares the final return with any value outside
// the enum.
std::string_view StatementItem::text(State state) {
    switch (state) {
    case State::passed:
        return "Reviewer recorded a pass";
    case State::failed:
        return "Reviewer recorded a failure";
    case State::notApplicable:
        return "Reviewer recorded not applicable";
    case State::uncertain:
        return "Open: reviewer could not tell";
    case State::open:
        break;
    }
    return "Open: not reviewed";
}

// Comparison is exact and case-sensitive, so "Pass" or an empty status counts as open rather than
// as a result.
StatementItem::State StatementItem::stateOf(std::string_view status) {
    if (status == "pass")
        return State::passed;
    if (status == "fail")
        return State::failed;
    if (status == "not-applicable")
        return State::notApplicable;
    if (status == "cannot-tell")
        return State::uncertain;
    return State::open;
}

} // namespace pelorin
