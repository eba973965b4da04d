#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

namespace pelorin::engine {

// Where one marked-content sequence lives: the page, the content stream that holds it (the page
// object itself for the page's own content, or a form XObject's stream object) and its MCID.
struct MarkKey {
    int pageObject = 0;
    int streamObject = 0;
    std::int64_t mcid = 0;

    friend auto operator<=>(const MarkKey&, const MarkKey&) = default;

    struct Hash {
        std::size_t operator()(const MarkKey& key) const {
            auto hash = std::hash<std::int64_t>{}(key.mcid);
            for (const auto part : {key.pageObject, key.streamObject}) {
                hash ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15U + (hash << 6) + (hash >> 2);
            }
            return hash;
        }
    };
};

// Which tag owns each marked-content sequence, as the structure tree says: the id ("<obj> <gen>")
// of the structure element whose kids name the sequence. The first element that claims a
// sequence keeps it.
using MarkOwners = std::map<MarkKey, std::string>;

// The text each owned marked-content sequence drew, by its key: its pieces in drawing order,
// joined by single spaces.
using MarkTexts = std::unordered_map<MarkKey, std::string, MarkKey::Hash>;

// One entry of a tag's /K that shows content, in /K order: a marked-content sequence the tag owns
// (`mark`), or a child tag (`child`, its index in the inspection's node list).
struct ContentPart {
    std::optional<MarkKey> mark;
    std::size_t child = 0;
};

} // namespace pelorin::engine
