#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/TextLines.h"

#include <cstddef>
#include <vector>

namespace pelorin::engine {

// The small shapes drawn with paths that stand as bullets before lines of text: a dot, square or
// triangle, filled or drawn in outline (the circle of a list nested in another), at most 1.2 ems
// of the line across and high and no thinner than a point, whose middle lies at the height of a
// line that starts at most three ems to its right. They are content a list's labels hold
// (ListItems), where the other small paths beside text (rules, boxes, underlines) stay
// decoration. Shadings, pattern fills and paths in /Artifact sequences are none; neither are the
// paths of a page with more than DrawingClusters::mostPaths of them. Bullets are found before
// the page's pictures (DrawingClusters), which count them as no shape of their own, so that the
// bullets of a list in a box leave the box text.
struct ListMarks {
    // The indices into `content.paths` of the page's bullets, in drawing order.
    static std::vector<std::size_t> find(const PageContent& content,
                                         const std::vector<TextLine>& lines);

    // Of `marks`, those that no picture holds: a picture's small shapes beside its labels are
    // the picture's own.
    static std::vector<std::size_t> outside(std::vector<std::size_t> marks,
                                            const std::vector<std::vector<std::size_t>>& pictures);
};

} // namespace pelorin::engine
