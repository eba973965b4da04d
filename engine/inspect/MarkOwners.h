#pragma once

#include <cstdint>
#include <map>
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

} // namespace pelorin::engine
