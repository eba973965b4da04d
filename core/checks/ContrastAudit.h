#pragma once

#include "core/checks/ContrastPages.h"
#include "core/checks/ContrastReport.h"
#include "core/checks/GraphicReport.h"
#include "core/model/ColorEdit.h"
#include "core/model/GraphicFact.h"
#include "core/model/PDFColorInstruction.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::ContrastAudit {

// The scope of every text contrast result, shown with it and written into reports.
inline constexpr std::string_view scope =
    "Measures selectable text as rendered on this computer, line by line. It does not read text "
    "inside images or settle the review checklist. A line with several colors reports its "
    "weakest word.";

// The scope shown with the graphic contrast findings.
inline constexpr std::string_view graphicsScope =
    "Compares painted vector shapes and form borders with what surrounds them, against 3:1, as "
    "rendered on this computer. It cannot tell a meaningful graphic from a decorative one, so "
    "each item is yours to decide. It does not read images, gradients, straight rules or shapes "
    "smaller than 3 points, and it does not settle the review checklist.";

// Linear light of each 8-bit sRGB channel value (the sRGB transfer function applied to i / 255),
// built once on first use and only read afterwards.
const std::array<double, 256>& channelLight();

// Measurement stops after this many measured lines (the report is then `truncated`).
inline constexpr std::int64_t lineLimit = 200'000;
// At most this many hidden lines are listed; all are counted.
inline constexpr std::size_t hiddenListLimit = 2'000;

inline constexpr std::string_view unreadableMessage =
    "This PDF could not be read for contrast checking.";
inline constexpr std::string_view unrenderableMessage =
    "A page could not be rendered for contrast checking.";

// Renders every page that has text and measures each line's weakest word against the most
// frequent colour of its box; the lines of a page are sampled in parallel. Asks `isCancelled`
// before every page and then throws CancellationError; throws LocalError `unrenderableMessage`
// when a page with text cannot be rendered. No partial report is ever returned on failure.
ContrastReport measure(ContrastPages& pages, const std::function<bool()>& isCancelled);

// Renders each page that carries facts and compares every shape's painted colour (the edited one
// in `drawn` when it maps the fact's colour instruction) with the colour most common around it.
// Same failures as measure; `isCancelled` is asked also between shapes of a page, so a page of
// tens of thousands of shapes stops soon after it is cancelled.
GraphicReport measureGraphics(ContrastPages& pages, const std::vector<GraphicFact>& facts,
                              const std::map<std::string, std::string>& drawn,
                              const std::function<bool()>& isCancelled);

// Colour edits that lift text findings to their required ratio: one per colour instruction that
// paints a finding, aimed at the most demanding finding; sorted by instruction id.
std::vector<ColorEdit> fix(const std::vector<ContrastIssue>& issues,
                           const std::vector<PDFColorInstruction>& colors);
// Colour edits that lift one graphic finding to 3:1 against its surrounding, in instruction order.
std::vector<ColorEdit> fix(const GraphicIssue& issue,
                           const std::vector<PDFColorInstruction>& colors);

} // namespace pelorin::ContrastAudit
