#pragma once

#include "core/base/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace pelorin {

// The picture of one page that an agent may ask for: the page as a viewer shows it, its longer
// side 1200 points at one pixel per point, as a PNG of bounded size. Heavy work: call it off the
// GUI thread.
namespace AgentPagePreview {

inline constexpr double longerSide = 1200;
inline constexpr std::size_t maximumPngBytes = 3'145'728;

// Page `page` (1-based) of `pdf`. Throws AgentFailure "page_unavailable" when the bytes are no
// readable PDF or the page is not in it, or (with the second sentence) when the page has no usable
// size; "image_too_large" when no image results or its PNG exceeds `maximumPngBytes`.
Bytes render(const SharedBytes& pdf, std::int64_t page);

} // namespace AgentPagePreview
} // namespace pelorin
