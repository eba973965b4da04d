#pragma once

#include "core/model/StructureItem.h"
#include "core/recognition/ImageAnalysis.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Alternative descriptions of images and formulas drafted on this computer and confirmed by a
// reviewer. Pure functions of their arguments, safe on any thread.
namespace ImageDescriptionDraft {

// Labels less confident than this are not named in a draft.
constexpr float minimumLabelConfidence = 0.4F;
// A composed draft is cut to this many user-perceived characters.
constexpr std::size_t maximumLength = 2000;

// A plain draft of alternative text from the evidence about one image: up to three labels of
// `minimumLabelConfidence` or more, the text recognised in it and the trimmed `nearbyText`, as
// sentences joined by one space and cut to `maximumLength` characters (possibly inside a
// sentence). Nothing when there is no evidence at all.
std::optional<std::string> compose(const ImageAnalysis& analysis, std::string_view nearbyText);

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
