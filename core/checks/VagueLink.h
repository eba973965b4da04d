#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// A link whose text does not say where it goes. Identified by `id`.
struct VagueLink {
    enum class Reason { vague, rawURL };

    std::string id;        // the `ref` of the link's mark, which link description edits carry
    std::int64_t page = 0; // 1-based
    std::string text;      // the text judged, white space collapsed
    std::string context;   // at most 240 characters around the link on its page
    Reason reason = Reason::vague;

    // "Does not say where it goes" and "A web address read aloud".
    static std::string_view reasonText(Reason reason);
    // The reason whose text is exactly `text`.
    static std::optional<Reason> reasonFrom(std::string_view text);

    bool operator==(const VagueLink&) const = default;
};

} // namespace pelorin
