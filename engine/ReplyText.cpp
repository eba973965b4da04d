#include "engine/ReplyText.h"

#include "core/json/JsonText.h"
#include "core/json/ObjectText.h"
#include "engine/SideBySide.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::engine {

namespace {

// A list or map with this many entries or more is written in parts side by side (each part a
// run of whole entries); one with fewer is written entry by entry on the calling thread, looking
// for such a list deeper inside.
constexpr std::size_t parallelEntries = 64;
// The fewest entries in one part: fewer would cost more in starting a thread than they save.
constexpr std::size_t entriesPerPart = 16;

// The text of a reply as a series of pieces: the parts written side by side stay the strings
// their threads wrote, and everything between them is appended to a running piece, so that the
// whole text is copied at most once, into a string of its final size, when it is joined.
class Pieces {
public:
    std::string& running() { return pieces_.back(); }

    void addPart(std::string part) {
        pieces_.push_back(std::move(part));
        pieces_.emplace_back();
    }

    std::vector<std::string> take() { return std::move(pieces_); }

private:
    std::vector<std::string> pieces_{1};
};

void appendKey(std::string& text, const std::string& key) {
    json::ObjectText::appendText(text, key);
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

// All entries of a large container, in parts written side by side and added in order.
void encodeEntriesSideBySide(Pieces& pieces, const json::OrderedValue& container,
                             std::size_t threads) {
    const std::size_t count = container.size();
    const std::size_t parts = std::clamp<std::size_t>(count / entriesPerPart, 1, threads);
    std::vector<std::string> texts(parts);
    sideBySide(parts, [&](std::size_t part) {
        const auto [first, last] = partOf(count, parts, part);
        texts[part] = encodeEntries(container, first, last);
    });
    for (std::size_t i = 0; i < parts; ++i) {
        if (i > 0) {
            pieces.running() += ',';
        }
        pieces.addPart(std::move(texts[i]));
    }
}

void encodeMembersInto(Pieces& pieces, const json::OrderedValue& value, std::size_t threads,
                       WrittenMembers& written);

void encodeInto(Pieces& pieces, const json::OrderedValue& value, std::size_t threads) {
    if (threads <= 1 || !value.is_structured() || value.empty()) {
        pieces.running() += json::encode(value);
        return;
    }
    const bool map = value.is_object();
    if (value.size() >= parallelEntries) {
        pieces.running() += map ? '{' : '[';
        encodeEntriesSideBySide(pieces, value, threads);
        pieces.running() += map ? '}' : ']';
    } else if (map) {
        WrittenMembers none;
        encodeMembersInto(pieces, value, threads, none);
    } else {
        pieces.running() += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                pieces.running() += ',';
            }
            first = false;
            encodeInto(pieces, element, threads);
        }
        pieces.running() += ']';
    }
}

// The members of object `value`, each written beforehand (named in `written`) or encoded here.
void encodeMembersInto(Pieces& pieces, const json::OrderedValue& value, std::size_t threads,
                       WrittenMembers& written) {
    pieces.running() += '{';
    bool first = true;
    for (const auto& [key, member] : value.items()) {
        if (!first) {
            pieces.running() += ',';
        }
        first = false;
        appendKey(pieces.running(), key);
        if (const auto found = written.find(key); found != written.end()) {
            for (auto& piece : found->second) {
                pieces.addPart(std::move(piece));
            }
        } else {
            encodeInto(pieces, member, threads);
        }
    }
    pieces.running() += '}';
}

} // namespace

std::vector<std::string> encodeReplyPieces(const json::OrderedValue& value, std::size_t threads,
                                           WrittenMembers written) {
    Pieces pieces;
    if (!written.empty() && value.is_object()) {
        encodeMembersInto(pieces, value, threads, written);
    } else {
        encodeInto(pieces, value, threads);
    }
    return pieces.take();
}

std::string encodeReply(const json::OrderedValue& value, std::size_t threads) {
    return joinPieces(encodeReplyPieces(value, threads));
}

std::string joinPieces(std::vector<std::string> pieces) {
    if (pieces.size() == 1) {
        return std::move(pieces.front());
    }
    std::size_t size = 0;
    for (const auto& piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (auto& piece : pieces) {
        text += piece;
        piece = std::string();
    }
    return text;
}

} // namespace pelorin::engine
