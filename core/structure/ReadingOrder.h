#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/structure/ReadingTag.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace pelorin {

// The structure of a document in reading order with the draft applied: every read-only view of
// the reading order (the overlay, the navigator, the structure preview, the advisory checks)
// starts from this list.
namespace ReadingOrder {

// When the draft holds a structure plan (even an empty one) the plan alone decides the elements,
// their order and their properties; otherwise the inspection's tags are taken with the draft's
// element edits and child orders applied. The tree is walked depth first from its roots, each id
// emitted at most once, so elements on a parent cycle or dropped from every child order are
// left out. Never fails; the walk uses an explicit stack, so any depth is safe.
std::vector<ReadingTag> tags(const PDFInspection& inspection, const PDFEdits& edits);

// Turns `tags`, the tags of `before`, into the tags of `after` where the two drafts differ only in
// element edits, which change their own elements' properties and never the walk: only the tags of
// the elements whose last edit changed are prepared again, and their positions are returned in
// order. Nothing changes, and nothing is returned, when either draft holds a structure plan or the
// child orders differ; the caller then takes `tags(inspection, after)`.
std::optional<std::vector<std::size_t>> retag(std::vector<ReadingTag>& tags,
                                              const PDFInspection& inspection,
                                              const PDFEdits& before, const PDFEdits& after);

} // namespace ReadingOrder

} // namespace pelorin
