#include "core/guidance/FixIssue.h"

#include <array>
#include <utility>

namespace pelorin {
namespace {

constexpr std::array<std::pair<FixIssue::State, std::string_view>, 3> rawValues{{
    {FixIssue::State::failing, "Failing"},
    {FixIssue::State::humanReview, "Needs human review"},
    {FixIssue::State::advisory, "Advisory"},
}};

} // namespace

std::string_view FixIssue::rawValue(State state) {
    for (const auto& [candidate, raw] : rawValues) {
        if (candidate == state)
            return raw;
    }
    return {};
}

std::optional<FixIssue::State> FixIssue::stateNamed(std::string_view raw) {
    for (const auto& [candidate, text] : rawValues) {
        if (text == raw)
            return candidate;
    }
    return std::nullopt;
}

} // namespace pelorin
