/*
 * Turns the painted paths and form-field widgets of collected pages into facts with an id, bounds
 * and colour. Each call of add takes one page, paths before widgets, and appends to a list that
 * grows from page to page until take moves it out. The ids are drawn from one member shared by
 * those calls, so the pages of a document belong in the same object.
 */
#include "engine/inspect/GraphicSection.h"

#include "engine/inspect/ColorSection.h"
#include "engine/inspect/MarkedContent.h"
#include "engine/inspect/PageBoxes.h"

#include <algorithm>

namespace pelorin::engine {

namespace {

constexpr double smallestShape = 3; // points
constexpr double thickestRule = 1;

// An index outside the colour list, such as -1, and an entry with an empty sRGB text both give no
// colour; the fact is still added, without one.
std::optional<std::string> srgbOf(const PageContent& content, int color) {
    if (color < 0 || static_cast<std::size_t>(color) >= content.colors.size()) {
        return std::nullopt;
    }
    const auto& srgb = content.colors[static_cast<std::size_t>(color)].srgb;
    return srgb.empty() ? std::nullopt : std::optional(srgb);
}

} // namespace

void GraphicSection::add(const CollectedPage& page) {
    for (const auto& path : page.content.paths) {
        addPath(page, path);
    }
    for (const auto& annotation : page.annotations) {
        if (annotation.kind == PageAnnotation::Kind::widget) {
            addWidget(page, annotation);
        }
    }
}

void GraphicSection::addPath(const CollectedPage& page, const PathPainting& path) {
    const auto& content = page.content;
    const double width = path.box.x1 - path.box.x0;
    const double height = path.box.y1 - path.box.y0;
    // Both sides must be small for a shape to be dropped: 2 by 2 points is left out, 2 by 50 is
    // kept.
    if (path.shading || path.pattern || MarkedContent::isArtifact(content, path.markedContent) ||
        (width < smallestShape && height < smallestShape)) {
        return;
    }
    const auto place = ContentIds::place(path.op, path.pageOperator);
    // A slanted straight segment can have a box that is large both ways, so its flag is needed
    // beside the box test; a 200 by 0.5 box is a rule by its height alone.
    const bool rule = path.straightLine || std::min(width, height) < thickestRule;
    const auto addFact = [&](const char* kind, int color, int setting) {
        GraphicFact fact;
        fact.id = ids_.take(kind + (" " + place));
        fact.page = page.number;
        fact.kind = kind;
        fact.bounds = PageBoxes::bounds(path.box);
        fact.color = srgbOf(content, color);
        fact.rule = rule;
        if (auto id = ColorSection::idOf(content, setting); !id.empty()) {
            fact.colorID = std::move(id);
        }
        facts_.push_back(std::move(fact));
    };
    if (path.filled) {
        addFact("fill", path.fill, path.fillSetting);
    }
    if (path.stroked) {
        addFact("stroke", path.stroke, path.strokeSetting);
    }
}

void GraphicSection::addWidget(const CollectedPage& page, const PageAnnotation& widget) {
    if (widget.hidden || !widget.borderColor || widget.borderWidth <= 0) {
        return;
    }
    // The colour comes from the annotation and not from an instruction in the page content, so
    // colorID is left unset.
    GraphicFact fact;
    fact.id = ids_.take("widget " + ContentIds::annotation(widget.ref));
    fact.page = page.number;
    fact.kind = "widget";
    fact.bounds = PageBoxes::bounds(widget.rect);
    fact.color = widget.borderColor;
    facts_.push_back(std::move(fact));
}

} // namespace pelorin::engine
