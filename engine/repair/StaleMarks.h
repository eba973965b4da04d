#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// Marked content that a document without tags carries over from the documents its pages and
// figures came from: a form XObject imported from a tagged PDF keeps its "/P <</MCID 0>> BDC …
// EMC" sequences and its /StructParents. No structure element of the new tag tree refers to
// them, so when the document gets its first tag tree they are taken out before the new marks
// are written: left in, an MCID sequence no element claims holds the new marks (an /Artifact
// inside what reads as tagged content, ISO 14289-1 7.1) and a stale /StructParents names a key
// of the new parent tree that belongs to other content.
//
// A sequence is stale when its properties (inline, or named in the stream's /Properties) carry
// an /MCID; with `artifacts`, /Artifact sequences are stale too, for a form whose drawing is
// marked whole by the page, where the page's mark alone says what the form's content is. Other
// sequences (optional content, spans with their /ActualText or /Lang) stay.
struct StaleMarks {
    // By operator index (as ContentTokenizer numbers them): whether the operator opens a stale
    // sequence or is the EMC that closes one. Empty when there is none.
    static std::vector<bool> of(const std::string& content, QPDFObjectHandle resources,
                                bool artifacts);

    // `content` without the operators `dropped` marks, each with its operands.
    static std::string without(const std::string& content, const std::vector<bool>& dropped);

    // Takes the stale sequences, /Artifact ones included, out of every form XObject that
    // `resources` name and of the forms those name in turn, and drops their /StructParents and
    // /StructParent. Forms in `visited` are left as they are (the repair marks their content
    // itself); each form met is added to it, so that one drawn on many pages is read once. A
    // form whose content cannot be read is left as it is.
    static void clearForms(QPDFObjectHandle resources, std::set<QPDFObjGen>& visited);
};

} // namespace pelorin::engine
