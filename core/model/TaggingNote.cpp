#include "core/model/TaggingNote.h"

#include "core/base/Text.h"
#include "core/base/TextEquality.h"

namespace pelorin {

std::string TaggingNote::label() const {
    const std::string first = Text::graphemePrefix(confidence, 1);
    return Text::uppercased(first) + confidence.substr(first.size()) + " confidence";
}

TaggingNote TaggingNote::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("confidence"), reader.required<std::string>("reason"),
            reader.required<bool>("flagged"), reader.optional<std::int64_t>("page")};
}

json::OrderedValue TaggingNote::toJson() const {
    return json::ObjectWriter()
        .add("confidence", confidence)
        .add("reason", reason)
        .add("flagged", flagged)
        .add("page", page)
        .take();
}

bool TaggingNote::operator==(const TaggingNote& other) const {
    using TextEquality::equal;
    return equal(confidence, other.confidence) && equal(reason, other.reason) &&
           flagged == other.flagged && page == other.page;
}

} // namespace pelorin
