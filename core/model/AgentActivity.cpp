/*
 * Makes, stores and compares entries of the agent history. The client's name is shortened only
 * when an entry is made; reading one from JSON applies no limit.
 */
#include "core/model/AgentActivity.h"

#include "core/base/Text.h"
#include "core/base/TextEquality.h"

namespace pelorin {

AgentActivity AgentActivity::create(std::string_view client, std::string action,
                                    std::uint64_t revision, const Clock& clock) {
    // Only the client is cut to the limit; the action is moved in whole, whatever its length.
    return {Uuid::random(), clock.now(), Text::graphemePrefix(client, clientLimit),
            std::move(action), revision};
}

AgentActivity AgentActivity::fromJson(const json::ObjectReader& reader) {
    return {reader.required<Uuid>("id"), reader.required<Date>("date"),
            reader.required<std::string>("client"), reader.required<std::string>("action"),
            reader.required<std::uint64_t>("revision")};
}

json::OrderedValue AgentActivity::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("date", date)
        .add("client", client)
        .add("action", action)
        .add("revision", revision)
        .take();
}

bool operator==(const AgentActivity& a, const AgentActivity& b) {
    // Client and action compare by canonical equivalence, so a composed "é" equals "e" plus a
    // combining accent, and equal entries may still differ in their stored bytes.
    return a.id == b.id && a.date == b.date && TextEquality::equal(a.client, b.client) &&
           TextEquality::equal(a.action, b.action) && a.revision == b.revision;
}

} // namespace pelorin
