#pragma once

#include "core/model/PDFInspection.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace pelorin {

// The tags of a checked output seen as the draft's elements they were written from, so that a tag
// picked on the checked output selects its element in the draft.
namespace CheckedOutputTags {

// The output's inspection with every tag's id, and each id its tags name (parent, children,
// header cells, the owners of marked content), renamed to the element of the draft it was
// written from, as the repair reported it (`writtenElements`). None when the output reports
// nothing (it was checked before repairs reported what they wrote), or when any of its tags was
// not written from one of the draft's elements `draft`: such a tag cannot be linked.
std::optional<PDFInspection> asDraft(const PDFInspection& output,
                                     const std::set<std::string, std::less<>>& draft);

} // namespace CheckedOutputTags

} // namespace pelorin
