#include "core/model/OutlineEntry.h"

#include "core/base/TextEquality.h"

namespace pelorin {

OutlineEntry OutlineEntry::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.optional<std::string>("parent"),
            reader.required<std::string>("title"), reader.optional<std::int64_t>("page")};
}

json::OrderedValue OutlineEntry::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("parent", parent)
        .add("title", title)
        .add("page", page)
        .take();
}

bool OutlineEntry::operator==(const OutlineEntry& other) const {
    return id == other.id && parent == other.parent && TextEquality::equal(title, other.title) &&
           page == other.page;
}

} // namespace pelorin
