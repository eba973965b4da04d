#pragma once

#include "core/checks/AdvisoryFacts.h"
#include "core/pdf/PageContent.h"
#include "core/pdf/TextLines.h"

#include <cstdint>
#include <vector>

namespace pelorin::engine {

// The text of a page that is in the file but does not show: drawn in render mode 3 or 7, painted
// over by an image drawn after it, filled in the colour of the filled area (or the white page)
// under it, or lying outside the crop box or the clipping path that clip it. Consecutive hidden
// runs of one line are one entry; `overImage` tells that the text lies over an image drawn before
// it, as a recognised layer over a scan does.
struct HiddenText {
    // Pages with more runs times paintings than this are only checked for render modes and the
    // crop box; `complete` then turns false.
    static constexpr std::size_t maximumComparisons = 20'000'000;

    static std::vector<AdvisoryFacts::Invisible> find(const PageContent& content,
                                                      const std::vector<TextLine>& lines,
                                                      std::int64_t page, bool& complete);
};

} // namespace pelorin::engine
