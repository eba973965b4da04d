#include "engine/inspect/InspectionReply.h"

#include "engine/SideBySide.h"

#include <algorithm>
#include <iterator>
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

// json::write of a list.
template <class T> json::OrderedValue listReply(const std::vector<T>& values, std::size_t threads) {
    const auto parts = partsFor(values.size(), threads);
    std::vector<std::vector<json::OrderedValue>> written(parts);
    sideBySide(parts, [&](std::size_t part) {
        const auto [first, last] = partOf(values.size(), parts, part);
        written[part].reserve(last - first);
        for (auto i = first; i < last; ++i) {
            written[part].push_back(json::write(values[i]));
        }
    });
    auto list = json::OrderedValue::array();
    auto& elements = list.get_ref<json::OrderedValue::array_t&>();
    elements.reserve(values.size());
    for (auto& part : written) {
        std::move(part.begin(), part.end(), std::back_inserter(elements));
    }
    return list;
}

// json::write of a map, whose keys are unique and sorted, so each entry is appended.
template <class T>
json::OrderedValue mapReply(const std::map<std::string, T>& values, std::size_t threads) {
    std::vector<const typename std::map<std::string, T>::value_type*> entries;
    entries.reserve(values.size());
    for (const auto& entry : values) {
        entries.push_back(&entry);
    }
    const auto parts = partsFor(entries.size(), threads);
    std::vector<std::vector<std::pair<std::string, json::OrderedValue>>> written(parts);
    sideBySide(parts, [&](std::size_t part) {
        const auto [first, last] = partOf(entries.size(), parts, part);
        written[part].reserve(last - first);
        for (auto i = first; i < last; ++i) {
            written[part].emplace_back(entries[i]->first, json::write(entries[i]->second));
        }
    });
    auto map = json::OrderedValue::object();
    auto& members = static_cast<json::OrderedValue::object_t::Container&>(
        map.get_ref<json::OrderedValue::object_t&>());
    members.reserve(values.size());
    for (auto& part : written) {
        std::move(part.begin(), part.end(), std::back_inserter(members));
    }
    return map;
}

} // namespace

json::OrderedValue inspectionReply(PDFInspection inspection, std::size_t threads) {
    // Each list is taken out and left empty, so that toJson writes its key in its place, and is
    // written there afterwards.
    std::optional<json::OrderedValue> marks;
    std::optional<json::OrderedValue> colors;
    if (inspection.nodeMarks) {
        marks = mapReply(*inspection.nodeMarks, threads);
        inspection.nodeMarks->clear();
    }
    if (inspection.colors) {
        colors = listReply(*inspection.colors, threads);
        inspection.colors->clear();
    }
    auto reply = inspection.toJson();
    if (marks) {
        reply["node_marks"] = std::move(*marks);
    }
    if (colors) {
        reply["colors"] = std::move(*colors);
    }
    return reply;
}

} // namespace pelorin::engine
