#include "core/structure/TaggingProposal.h"

#include "core/base/TextEquality.h"

namespace pelorin {

std::vector<StructureItem> TaggingProposal::flagged() const {
    std::vector<StructureItem> result;
    for (const StructureItem& item : items) {
        const auto note = notes.find(item.id);
        if (note != notes.end() && note->second.flagged)
            result.push_back(item);
    }
    return result;
}

TaggingProposal TaggingProposal::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::vector<StructureItem>>("items"),
            reader.required<std::map<std::string, TaggingNote>>("notes"),
            reader.required<std::vector<std::string>>("warnings"),
            reader.required<TaggingSummary>("summary"),
            reader.required<std::string>("source_sha256")};
}

json::OrderedValue TaggingProposal::toJson() const {
    return json::ObjectWriter()
        .add("items", items)
        .add("notes", notes)
        .add("warnings", warnings)
        .add("summary", summary)
        .add("source_sha256", sourceSHA256)
        .take();
}

bool TaggingProposal::operator==(const TaggingProposal& other) const {
    return items == other.items && notes == other.notes &&
           TextEquality::equal(warnings, other.warnings) && summary == other.summary &&
           sourceSHA256 == other.sourceSHA256;
}

} // namespace pelorin
