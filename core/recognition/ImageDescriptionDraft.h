#pragma once

#include "core/model/StructureItem.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace pelorin {

// Alternative descriptions of images and formulas drafted on this computer and confirmed by a
// reviewer. Pure functions of their arguments, safe on any thread.
namespace ImageDescriptionDraft {

// The longest description an element takes, in user-perceived characters after trimming.
constexpr std::size_t maximumDescriptionLength = 10'000;

// `plan` with the confirmed `description`, trimmed of white space and line breaks, as the `alt`
// of the first element whose id is `elementID`; every other field and element stays as it was.
// Throws LocalError when the trimmed text is empty or longer than `maximumDescriptionLength`,
// and when no element has that id or its role is neither "Figure" nor "Formula" (exact case).
std::vector<StructureItem> accepting(std::string_view description, std::string_view elementID,
                                     std::vector<StructureItem> plan);

} // namespace ImageDescriptionDraft

} // namespace pelorin
