#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <string>
#include <vector>

namespace pelorin::LocalSuggestions {

// One rule-based review priority shown beside the local language model's proposals: work that a
// text model cannot do (describing graphics, checking heading levels, unknown character codes,
// tables, form field names).
struct ReviewNote {
    // The rule's fixed key: "alternatives", "headings", "unicode", "tables", "forms" or "review".
    std::string id;
    std::string title;  // one line with the count
    std::string detail; // one or two sentences of advice

    bool operator==(const ReviewNote&) const = default;
};

// The priorities for `plan` with the document's inspection and edit draft, in rule order
// (alternatives, headings, unicode, tables, forms), one note per rule that finds something; the
// single "review" note when none does. Never empty; needs no language model. Pure.
std::vector<ReviewNote> reviewNotes(const std::vector<StructureItem>& plan,
                                    const PDFInspection& inspection, const PDFEdits& edits);

} // namespace pelorin::LocalSuggestions
