#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/TextLines.h"

#include <cstddef>
#include <vector>

namespace pelorin::engine {

// The small shapes drawn with paths that stand as bullets before lines of text: a filled dot,
// square or triangle, at most 1.2 ems of the line across and high and no thinner than a point,
// whose middle lies at the height of a line that starts at most three ems to its right. They are
// content a list's labels hold (ListItems), where the other small paths beside text (rules,
// boxes, underlines) stay decoration. Paths of pictures (DrawingClusters), shadings, pattern
// fills and paths in /Artifact sequences are none; neither are the paths of a page with more than
// DrawingClusters::mostPaths of them.
struct ListMarks {
    // The indices into `content.paths` of the page's bullets, in drawing order. `pictures`: the
    // paths of the page's pictures.
    static std::vector<std::size_t> find(const PageContent& content,
                                         const std::vector<TextLine>& lines,
                                         const std::vector<std::vector<std::size_t>>& pictures);
};

} // namespace pelorin::engine
