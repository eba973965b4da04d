#pragma once

#include "core/model/PDFContentItem.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// The Figures of a proposed tag structure for pictures drawn with paths (content items of kind
// "drawing"): each holds its drawing and the text that stands inside the drawing's box (its
// labels, a chart's axes and key), so that a person describes the picture as a whole and a
// screen reader does not read its labels as loose paragraphs.
//
// Labels are text blocks of the drawing's page whose box lies inside the drawing's (within 2
// points), and short lines (up to 40 bytes and 24 points high) whose box comes within 8 points
// of it, as the labels over or under a drawing do; a caption stands further away and stays
// apart. A line level with a drawing beside it, where the drawing is no taller than two and a
// half of its lines, is the text the drawing is set in (a logo or an icon within a sentence) and
// stays apart too. A block held together with other content that cannot be marked apart (`whole`)
// stays where it is, and so do the labels of a drawing that is.
class DrawingFigures {
public:
    DrawingFigures(const std::vector<PDFContentItem>& items, const std::set<std::string>& whole);

    // The drawing whose Figure holds the item `id`: the drawing itself or one of its labels;
    // null for any other item.
    const PDFContentItem* figureOf(const std::string& id) const;

    // The content of the drawing's Figure, its labels and the drawing in the order listed; the
    // first time only, nothing after.
    std::optional<std::vector<std::string>> take(const PDFContentItem& drawing);

private:
    std::map<std::string, const PDFContentItem*> figureOf_;
    std::map<std::string, std::vector<std::string>> content_; // by drawing id
    std::set<std::string> taken_;
};

} // namespace pelorin::engine
