#pragma once

#include "core/json/Json.h"
#include "core/structure/StructureItem.h"
#include "core/structure/TaggingNote.h"
#include "core/structure/TaggingSummary.h"

#include <map>
#include <string>
#include <vector>

namespace pelorin {

// A whole structure plan proposed by the engine for a PDF without tags, with a note for each
// element. Nothing of it is applied until the user accepts it.
struct TaggingProposal {
    std::vector<StructureItem> items;         // the proposed plan, in reading order
    std::map<std::string, TaggingNote> notes; // by element id; notes for other ids are ignored
    std::vector<std::string> warnings;
    TaggingSummary summary;
    std::string sourceSHA256; // lower-case hexadecimal SHA-256 of the PDF proposed for

    // The elements, in order, whose note exists and is flagged.
    std::vector<StructureItem> flagged() const;

    static TaggingProposal fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const TaggingProposal& other) const;
};

} // namespace pelorin
