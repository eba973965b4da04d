/*
 * Checks a proposed structure against the open PDF before handing over its items, picks out the
 * flagged ones, and converts the proposal to and from JSON. Acceptance runs from cheap comparisons
 * to full plan validation, and the first failure throws, so a caller receives either the whole
 * plan or nothing.
 */
#include "core/structure/TaggingProposal.h"

#include "core/base/LocalError.h"
#include "core/base/TextEquality.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>

namespace pelorin {
namespace {

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

std::vector<StructureItem> TaggingProposal::accepted(const PDFInspection& inspection) const {
    // The hashes are compared as plain strings, so both sides must use the same letter case.
    if (sourceSHA256 != inspection.sha256)
        throw LocalError("This proposal was made for a different version of the PDF. Propose "
                         "tags again.");
    if (!inspection.nodes.empty())
        throw LocalError("This PDF already has a structure, so a proposal cannot replace it.");
    // An element without a note is treated like one with an empty reason.
    const auto reasoned = [&](const StructureItem& item) {
        const auto note = notes.find(item.id);
        return note != notes.end() && !note->second.reason.empty();
    };
    if (!std::ranges::all_of(items, reasoned))
        throw LocalError("Every proposed element needs a visible reason. Nothing was changed.");
    if (std::ranges::any_of(items, [](const StructureItem& item) {
            return hasText(item.alt) || hasText(item.actualText);
        }))
        throw LocalError("A proposal cannot contain descriptions or replacement text. Nothing was "
                         "changed.");
    // An empty item list passes the checks above, so judging it is left to this call.
    StructurePlan::validate(items, inspection);
    return items;
}

std::vector<StructureItem> TaggingProposal::flagged() const {
    std::vector<StructureItem> result;
    for (const StructureItem& item : items) {
        // The lookup uses find because a missing note is allowed here and simply leaves the
        // element out.
        const auto note = notes.find(item.id);
        if (note != notes.end() && note->second.flagged)
            result.push_back(item);
    }
    return result;
}

TaggingProposal TaggingProposal::fromJson(const json::ObjectReader& reader) {
    // The values fill the members by position, so this order must follow the declaration order in
    // the struct.
    return {reader.required<std::vector<StructureItem>>("items"),
            reader.required<std::map<std::string, TaggingNote>>("notes"),
            reader.required<std::vector<std::string>>("warnings"),
            reader.required<TaggingSummary>("summary"),
            reader.required<std::string>("source_sha256")};
}

json::OrderedValue TaggingProposal::toJson() const {
    // The keys must match those read by fromJson, or a written proposal cannot be read back.
    return json::ObjectWriter()
        .add("items", items)
        .add("notes", notes)
        .add("warnings", warnings)
        .add("summary", summary)
        .add("source_sha256", sourceSHA256)
        .take();
}

bool TaggingProposal::operator==(const TaggingProposal& other) const {
    // Members are listed by hand because warnings are compared through TextEquality, so a new
    // member has to be added here too.
    return items == other.items && notes == other.notes &&
           TextEquality::equal(warnings, other.warnings) && summary == other.summary &&
           sourceSHA256 == other.sourceSHA256;
}

} // namespace pelorin
