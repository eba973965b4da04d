#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelorin {

// One line of a project's agent history: which AI client changed the project, what it did and
// the project revision that change produced. Fixed once made; identified by `id`.
struct AgentActivity {
    Uuid id;
    Date date;
    // The client's name; at most 80 characters when made by `create`.
    std::string client;
    std::string action;
    std::uint64_t revision = 0;

    // The most characters of a client's name that new entries and observations keep.
    static constexpr std::size_t clientLimit = 80;

    // A new entry made now, keeping the first 80 characters of `client`. Never fails.
    static AgentActivity create(std::string_view client, std::string action, std::uint64_t revision,
                                const Clock& clock = SystemClock::shared());

    static AgentActivity fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const AgentActivity& a, const AgentActivity& b);
};

} // namespace pelorin
