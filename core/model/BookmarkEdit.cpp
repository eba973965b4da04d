/*
 * Gives a bookmark its list identity, its JSON form and its equality.
 */
#include "core/model/BookmarkEdit.h"

#include "core/base/TextEquality.h"

#include <charconv>

namespace pelorin {

std::string BookmarkEdit::id() const {
    // A 64-bit page takes at most 20 characters with its sign, so to_chars cannot run out of room
    // here.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, page).ptr;
    // The title's bytes go in unchanged, so bookmarks that compare equal can still have different
    // ids.
    return std::string(digits, end) + ":" + title;
}

BookmarkEdit BookmarkEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("title"), reader.required<std::int64_t>("page")};
}

json::OrderedValue BookmarkEdit::toJson() const {
    return json::ObjectWriter().add("title", title).add("page", page).take();
}

bool BookmarkEdit::operator==(const BookmarkEdit& other) const {
    return TextEquality::equal(title, other.title) && page == other.page;
}

} // namespace pelorin
