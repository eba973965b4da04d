#include "engine/inspect/InspectionReply.h"

#include "core/base/LateRelease.h"
#include "core/json/ObjectText.h"
#include "engine/ReplyText.h"
#include "engine/SideBySide.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::engine {

namespace {

// The fewest entries written on one thread: fewer would cost more in starting it than they save.
constexpr std::size_t entriesPerThread = 256;

std::size_t partsFor(std::size_t entries, std::size_t threads) {
    return std::clamp<std::size_t>(entries / entriesPerThread, 1, threads);
}

// The text of one mark or colour instruction is about this many bytes; reserving that much for
// each spares a part's text most of its growing.
constexpr std::size_t bytesPerRecord = 128;

// The text of a list or map of `count` entries, opened by `open` and closed by `close`: the
// entries written by `write(text, index)` in parts side by side, separated by commas. Entry
// `index` holds `records(index)` marks or instructions.
template <class Records, class Write>
std::vector<std::string> entriesText(std::size_t count, std::size_t threads, char open, char close,
                                     const Records& records, const Write& write) {
    const auto parts = partsFor(count, threads);
    std::vector<std::string> pieces(parts + 2);
    pieces.front() = open;
    pieces.back() = close;
    sideBySide(parts, [&](std::size_t part) {
        const auto [first, last] = partOf(count, parts, part);
        auto& text = pieces[part + 1];
        std::size_t held = 0;
        for (auto i = first; i < last; ++i) {
            held += records(i);
        }
        text.reserve(held * bytesPerRecord);
        for (auto i = first; i < last; ++i) {
            if (i > 0) {
                text += ',';
            }
            write(text, i);
        }
    });
    return pieces;
}

template <class T>
std::vector<std::string> listText(const std::vector<T>& values, std::size_t threads) {
    return entriesText(
        values.size(), threads, '[', ']', [](std::size_t) { return std::size_t{1}; },
        [&](std::string& text, std::size_t i) { values[i].appendJson(text); });
}

template <class T>
std::vector<std::string> mapText(const std::map<std::string, std::vector<T>>& values,
                                 std::size_t threads) {
    std::vector<const typename std::map<std::string, std::vector<T>>::value_type*> entries;
    entries.reserve(values.size());
    for (const auto& entry : values) {
        entries.push_back(&entry);
    }
    return entriesText(
        entries.size(), threads, '{', '}', [&](std::size_t i) { return entries[i]->second.size(); },
        [&](std::string& text, std::size_t i) {
            const auto& [key, list] = *entries[i];
            json::ObjectText::appendText(text, key);
            text += ":[";
            for (std::size_t j = 0; j < list.size(); ++j) {
                if (j > 0) {
                    text += ',';
                }
                list[j].appendJson(text);
            }
            text += ']';
        });
}

} // namespace

std::vector<std::string> inspectionReplyText(PDFInspection inspection, std::size_t threads) {
    // Each list is taken out and its text written; the rest of the inspection is encoded with
    // that text in the list's place. The lists are let go as the process ends (LateRelease).
    WrittenMembers written;
    if (inspection.nodeMarks) {
        written.emplace("node_marks", mapText(*inspection.nodeMarks, threads));
        LateRelease::release(std::exchange(*inspection.nodeMarks, {}));
    }
    if (inspection.colors) {
        written.emplace("colors", listText(*inspection.colors, threads));
        LateRelease::release(std::exchange(*inspection.colors, {}));
    }
    auto rest = inspection.toJson();
    LateRelease::release(std::move(inspection));
    auto pieces = encodeReplyPieces(rest, threads, std::move(written));
    LateRelease::release(std::move(rest));
    return pieces;
}

} // namespace pelorin::engine
