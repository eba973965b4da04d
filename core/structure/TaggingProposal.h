#pragma once

#include "core/json/Json.h"
#include "core/model/StructureItem.h"
#include "core/model/TaggingNote.h"
#include "core/structure/TaggingSummary.h"

#include <map>
#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

// A whole structure plan proposed by the engine for a PDF without tags, with a note for each
// element. Nothing of it is applied until the user accepts it.
struct TaggingProposal {
    std::vector<StructureItem> items;         // the proposed plan, in reading order
    std::map<std::string, TaggingNote> notes; // by element id; notes for other ids are ignored
    std::vector<std::string> warnings;
    TaggingSummary summary;
    std::string sourceSHA256; // lower-case hexadecimal SHA-256 of the PDF proposed for

    // The proposed plan, unchanged, once the proposal is shown to fit the open PDF: made for these
    // bytes, for a PDF without tags, with a visible reason for every element, without
    // descriptions or replacement texts (a person writes those), and valid. Throws `LocalError`
    // with the sentence of the first failing check.
    std::vector<StructureItem> accepted(const PDFInspection& inspection) const;

    // The elements, in order, whose note exists and is flagged.
    std::vector<StructureItem> flagged() const;

    static TaggingProposal fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const TaggingProposal& other) const;
};

} // namespace pelorin
