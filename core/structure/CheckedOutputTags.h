#pragma once

#include "core/model/PDFInspection.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pelorin {

// The tags of a checked output seen as the draft's elements they were written from, so that a tag
// picked on the checked output selects its element in the draft.
namespace CheckedOutputTags {

// The output's inspection with every tag's id, and each id its tags name (parent, children,
// header cells, the owners of marked content), renamed to the element of the draft it was
// written from, as the repair reported it (`writtenElements`). A tag written from none of the
// draft's elements `draft` (one the repair added, such as a new form field's) cannot be linked:
// it is renamed to an id no element has, which `isUnlinked` tells. None when the output reports
// nothing (it was checked before repairs reported what they wrote), or when two elements were
// written as one tag.
std::optional<PDFInspection> asDraft(const PDFInspection& output,
                                     const std::set<std::string, std::less<>>& draft);

// Whether `id` names a tag of a linked output that has no element in the draft.
bool isUnlinked(std::string_view id);

} // namespace CheckedOutputTags

} // namespace pelorin
