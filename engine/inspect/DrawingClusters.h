#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <vector>

namespace pelorin::engine {

// The paths of a page that together draw a picture (a logo, a chart, a diagram of shapes and
// arrows), told apart from the rules, underlines, table borders and boxes that only set off
// text, which stay decoration.
//
// Paths whose boxes touch (within 1.5 points) form a cluster; a path that covers a quarter of
// the page or more (a page background or frame), shadings, pattern fills and paths in /Artifact
// sequences take no part. A cluster is a picture when it is at least 24 points wide and high,
// holds a shape, and is not mostly text. A shape is a path that is no straight line, no box
// (PathPainting::roundedRectangle: the rectangle, rounded or not, drawn around a note, a listing
// or a slide's block), no rule (under 2 points across, or a filled strip at most 4 points across
// and ten times as long: a border's side) and no bullet of a list (ListMarks) in a column of them a
// line or more apart: the dots before the items of a list in a box are none of a picture, where the
// head of an arrow before a label may be a picture's one shape. One shape alone
// whose box holds text is a frame around that text and draws no picture; two or more do. A cluster
// is mostly text when the text runs within its box cover a quarter of its area or more: a box of
// text with a shadow or scroll arrows drawn beside it, where a drawing's labels cover far less. A
// picture then takes in every cluster within 6 points of its box that is not mostly text (the
// boxes and lines of a diagram between its arrows, not a listing set beside it), until none is
// left that near.
//
// A page with more than `mostPaths` paths that could take part (a dense map or plan, or a hostile
// file) is not searched: its paths stay decoration, as the clustering grows with the square of
// their count.
struct DrawingClusters {
    static constexpr std::size_t mostPaths = 5'000;

    // Each picture of the page: the indices of its paths into `content.paths`, in drawing order.
    // `bullets`: the indices of the page's bullets (ListMarks), sorted; they take part in
    // clusters but count as no shape.
    static std::vector<std::vector<std::size_t>> find(const PageContent& content,
                                                      const std::vector<std::size_t>& bullets = {});
};

} // namespace pelorin::engine
