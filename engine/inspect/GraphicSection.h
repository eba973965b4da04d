#pragma once

#include "core/model/GraphicFact.h"
#include "engine/inspect/ContentIds.h"
#include "engine/inspect/PageAnnotations.h"

#include <vector>

namespace pelorin::engine {

// The painted shapes and form-field borders whose contrast against their surroundings the
// application measures (WCAG 2 non-text contrast, 3:1).
//
// Each painted path gives a fact for its fill (kind "fill") and one for its stroke (kind
// "stroke"), with the painted sRGB colour and the id of the colour instruction that set it
// (none for the initial black or a colour set without an instruction id). Left out: shapes
// under 3 points in both directions, paint from shadings and patterns (gradients), and
// /Artifact content (declared decoration). A single straight segment or a shape less than one
// point across is a rule. Each visible widget with a border colour (/MK /BC) and a border width
// gives a fact of kind "widget" over its /Rect. Ids: ContentIds.
class GraphicSection {
public:
    void add(const CollectedPage& page);

    std::vector<GraphicFact> take() { return std::move(facts_); }

private:
    void addPath(const CollectedPage& page, const PathPainting& path);
    void addWidget(const CollectedPage& page, const PageAnnotation& widget);

    ContentIds::UniqueIds ids_;
    std::vector<GraphicFact> facts_;
};

} // namespace pelorin::engine
