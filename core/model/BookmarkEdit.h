#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <string>

namespace pelorin {

// One bookmark of a flat list of bookmarks to create.
struct BookmarkEdit {
    std::string title;
    std::int64_t page = 0; // physical page the bookmark opens, counted from 1

    // The identity of the bookmark in a list: the page in decimal, a colon, then the title
    // ("3:Intro"). Computed, never written to JSON.
    std::string id() const;

    static BookmarkEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // The title compares by canonical equivalence.
    bool operator==(const BookmarkEdit& other) const;
};

} // namespace pelorin
