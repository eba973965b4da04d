#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// One review catalogue criterion as an accessibility statement sees it: only the current human
// result for the statement's output counts. Not stored.
struct StatementItem {
    enum class State { passed, failed, notApplicable, uncertain, open };

    std::string id;
    std::string title;
    State state = State::open;
    // Reviewer and notes of the current record; absent and empty without one.
    std::optional<std::string> reviewer;
    std::string notes;

    // The state's display text, such as "Reviewer recorded a pass".
    static std::string_view text(State state);
    // The state a record's status gives: any status but the four known ones is `open`.
    static State stateOf(std::string_view status);

    std::string_view stateText() const { return text(state); }
    // Nothing resolved is known about the item.
    bool isOpen() const { return state == State::uncertain || state == State::open; }

    friend bool operator==(const StatementItem&, const StatementItem&) = default;
};

} // namespace pelorin
