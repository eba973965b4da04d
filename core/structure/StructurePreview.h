#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/structure/StructurePreviewRow.h"

#include <string_view>
#include <vector>

namespace pelorin {

// The tagged structure of a document, with the draft applied, as rows that say tag by tag in
// reading order what the tags expose: a spoken-style role name, the text that would be read,
// further facts (heading level, list and table positions, headers, link purpose, field type,
// alternative text, language) and warnings about what is missing or cannot be mapped. It is built
// from the tags and the saved draft only; it is neither screen-reader output nor review evidence.
namespace StructurePreview {

// The caption shown above the rows.
constexpr std::string_view label = "Structure preview. Built from the PDF's tags and saved "
                                   "drafts. This is not screen-reader output and is not review "
                                   "evidence.";

// The rows in reading order; grouping and table-section tags and artifacts give none. Never
// fails: what cannot be mapped shows as warnings in the rows.
std::vector<StructurePreviewRow> rows(const PDFInspection& inspection, const PDFEdits& edits);

} // namespace StructurePreview

} // namespace pelorin
