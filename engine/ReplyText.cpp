#include "engine/ReplyText.h"

#include "core/json/JsonText.h"
#include "engine/SideBySide.h"

#include <algorithm>
#include <vector>

namespace pelorin::engine {

namespace {

// A list or map with this many entries or more is written in parts side by side (each part a
// run of whole entries); one with fewer is written entry by entry on the calling thread, looking
// for such a list deeper inside.
constexpr std::size_t parallelEntries = 64;
// The fewest entries in one part: fewer would cost more in starting a thread than they save.
constexpr std::size_t entriesPerPart = 16;

void appendKey(std::string& text, const std::string& key) {
    text += json::encode(json::OrderedValue(key));
    text += ':';
}

// Entries [first, last) of a list or map, separated by commas.
std::string encodeEntries(const json::OrderedValue& container, std::size_t first,
                          std::size_t last) {
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) {
            text += ',';
        }
        if (container.is_object()) {
            const auto& [key, value] =
                *(container.get_ref<const json::OrderedValue::object_t&>().begin() +
                  static_cast<std::ptrdiff_t>(i));
            appendKey(text, key);
            text += json::encode(value);
        } else {
            text += json::encode(container[i]);
        }
    }
    return text;
}

// All entries of a large container, in parts written side by side and joined in order.
std::string encodeEntriesSideBySide(const json::OrderedValue& container, std::size_t threads) {
    const std::size_t count = container.size();
    const std::size_t parts = std::clamp<std::size_t>(count / entriesPerPart, 1, threads);
    std::vector<std::string> texts(parts);
    sideBySide(parts, [&](std::size_t part) {
        const auto [first, last] = partOf(count, parts, part);
        texts[part] = encodeEntries(container, first, last);
    });
    std::string text;
    for (std::size_t i = 0; i < parts; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += texts[i];
        texts[i] = std::string();
    }
    return text;
}

void encodeInto(std::string& text, const json::OrderedValue& value, std::size_t threads) {
    if (!value.is_structured() || value.empty()) {
        text += json::encode(value);
        return;
    }
    const bool map = value.is_object();
    text += map ? '{' : '[';
    if (threads > 1 && value.size() >= parallelEntries) {
        text += encodeEntriesSideBySide(value, threads);
    } else if (map) {
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) {
                text += ',';
            }
            first = false;
            appendKey(text, key);
            encodeInto(text, member, threads);
        }
    } else {
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                text += ',';
            }
            first = false;
            encodeInto(text, element, threads);
        }
    }
    text += map ? '}' : ']';
}

} // namespace

std::string encodeReply(const json::OrderedValue& value, std::size_t threads) {
    if (threads <= 1) {
        return json::encode(value);
    }
    std::string text;
    encodeInto(text, value, threads);
    return text;
}

} // namespace pelorin::engine
