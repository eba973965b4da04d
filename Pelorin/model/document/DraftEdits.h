#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The changes the inspector makes to single elements, fields and links of the edit draft, as pure
// functions: each takes the draft and the inspection of the PDF it is for and returns the new
// draft, or throws LocalError with the sentence to show and changes nothing.
namespace DraftEdits {

// Gives the element a language. With a structure plan the plan's element changes and the whole
// plan is validated; otherwise the code must be a language tag and the element's tag-property
// edit carries it, dropped again when it only repeats the PDF's own language.
PDFEdits elementLanguage(PDFEdits draft, const PDFInspection& inspection, const std::string& id,
                         const std::string& code);

// Swaps the element with the sibling `offset` places away in its parent's reading order. Nothing
// (no draft) when the element cannot move: no reorderable parent, or the target lies outside the
// order. An order equal to the PDF's own is no edit. Refused while a structure plan is active,
// which owns the reading order then.
std::optional<PDFEdits> movingChild(PDFEdits draft, const PDFInspection& inspection,
                                    const PDFNode& element, int offset);

// A new label of an editable form field (kind "forms") or a new link description ("links"). A
// label equal to the current one is no edit, except on a button, whose label is always written.
PDFEdits labelled(PDFEdits draft, const PDFInspection& inspection, const std::string& kind,
                  const std::string& id, const std::string& label);

// The keys with `key` included or not: sorted, each once, and absent when none is left.
std::optional<std::vector<std::string>> withKey(const std::optional<std::vector<std::string>>& keys,
                                                const std::string& key, bool included);

} // namespace DraftEdits

} // namespace pelorin
