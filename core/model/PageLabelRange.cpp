/*
 * Converts a page-label range to and from a JSON object and compares two ranges. Reading tests no
 * page order, style or limits; those rules belong to the whole table and are left to `validate`.
 */
#include "core/model/PageLabelRange.h"

#include "core/base/TextEquality.h"

namespace pelorin {

PageLabelRange PageLabelRange::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::int64_t>("page"), reader.required<std::string>("style"),
            reader.required<std::string>("prefix"), reader.required<std::int64_t>("start")};
}

json::OrderedValue PageLabelRange::toJson() const {
    return json::ObjectWriter()
        .add("page", page)
        .add("style", style)
        .add("prefix", prefix)
        .add("start", start)
        .take();
}

bool PageLabelRange::operator==(const PageLabelRange& other) const {
    // A prefix with a precomposed é equals one with e plus a combining accent, whereas the styles
    // "a" and "A" stay different.
    return page == other.page && style == other.style &&
           TextEquality::equal(prefix, other.prefix) && start == other.start;
}

} // namespace pelorin
