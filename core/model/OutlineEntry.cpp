#include "core/model/OutlineEntry.h"

#include "core/base/TextEquality.h"

namespace pelorin {

OutlineEntry OutlineEntry::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.optional<std::string>("parent"),
            reader.required<std::string>("title"), reader.optional<std::int64_t>("page"),
            reader.optional<std::string>("element")};
}

json::OrderedValue OutlineEntry::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("parent", parent)
        .add("title", title)
        .add("page", page)
        .add("element", element)
        .take();
}

bool OutlineEntry::operator==(const OutlineEntry& other) const {
    return id == other.id && parent == other.parent && TextEquality::equal(title, other.title) &&
           page == other.page && element == other.element;
}

} // namespace pelorin
