#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace pelorin::engine {

// Where one marked-content sequence lives: the page, the content stream that holds it (the page
// object itself for the page's own content, or a form XObject's stream object) and its MCID.
struct MarkKey {
    int pageObject = 0;
    int streamObject = 0;
    std::int64_t mcid = 0;

    friend auto operator<=>(const MarkKey&, const MarkKey&) = default;
};

// Which tag owns each marked-content sequence, as the structure tree says: the id ("<obj> <gen>")
// of the structure element whose kids name the sequence. The first element that claims a
// sequence keeps it.
using MarkOwners = std::map<MarkKey, std::string>;

// One entry of a tag's /K that shows content, in /K order: a marked-content sequence the tag owns
// (`mark`), or a child tag (`child`, its index in the inspection's node list).
struct ContentPart {
    std::optional<MarkKey> mark;
    std::size_t child = 0;
};

} // namespace pelorin::engine
