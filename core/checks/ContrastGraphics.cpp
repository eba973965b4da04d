/*
 * Measures how well painted shapes and form borders stand out on the rendered page. Facts are
 * grouped by page, each page the document has is rendered once, and a single pass object counts
 * the shapes by outcome and gathers those below the required ratio in two maps. Shapes that look
 * alike on a page merge there under one key. The maps become the report's ordered lists only after
 * the last page, so an exception on the way leaves no result.
 */
#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/checks/ContrastAudit.h"
#include "core/checks/ContrastRaster.h"
#include "core/checks/TextUnits.h"

#include <algorithm>
#include <set>

namespace pelorin {

namespace {

// How often the graphics check asks whether it was cancelled while it measures the shapes of a
// page: a page may hold tens of thousands.
constexpr std::size_t shapesBetweenCancellationChecks = 256;

// A finding and the ids of the instructions that paint the shapes merged into it.
struct MergedFinding {
    GraphicIssue finding;
    std::set<std::string> colorIDs;
};

using FindingMap = std::map<std::string, MergedFinding>;

// Two shapes with the same page, kind and colours are one finding: the sample of the latest
// shape, every shape's box in order and the instructions of all of them. A merge costs the new
// shape's own box and ids, however many shapes the finding holds already.
void merge(FindingMap& findings, GraphicIssue finding) {
    const auto [slot, added] = findings.try_emplace(finding.id());
    MergedFinding& held = slot->second;
    // The set alone gathers the ids of all shapes; the list inside the held finding is replaced
    // from it in sorted().
    held.colorIDs.insert(finding.colorIDs.begin(), finding.colorIDs.end());
    if (added) {
        held.finding = std::move(finding);
        return;
    }
    // The earlier boxes are taken out before the new finding overwrites the held one, which would
    // drop them. With 3 shapes held, the fourth makes the count 4 and its box comes last.
    std::vector<std::vector<double>> boxes = std::move(held.finding.boxes);
    boxes.insert(boxes.end(), std::make_move_iterator(finding.boxes.begin()),
                 std::make_move_iterator(finding.boxes.end()));
    finding.count = held.finding.count + 1;
    finding.boxes = std::move(boxes);
    held.finding = std::move(finding);
}

std::vector<GraphicIssue> sorted(FindingMap findings) {
    std::vector<GraphicIssue> list;
    for (auto& [key, merged] : findings) {
        // Sorted and each once, as a set gives them.
        merged.finding.colorIDs.assign(merged.colorIDs.begin(), merged.colorIDs.end());
        list.push_back(std::move(merged.finding));
    }
    // The map yields keys in text order, where page 10 comes before page 2, so pages are compared
    // as numbers. Equal ratios on a page keep their key order.
    std::ranges::stable_sort(list, [](const GraphicIssue& a, const GraphicIssue& b) {
        return a.page != b.page ? a.page < b.page : a.ratio < b.ratio;
    });
    return list;
}

// An edited colour wins over the fact's own because graphicSample looks for pixels close to the
// colour it is given; on a page rendered with the edits, the old colour could match too few.
std::optional<std::string> expectedColor(const GraphicFact& fact,
                                         const std::map<std::string, std::string>& drawn) {
    if (fact.colorID && !drawn.empty()) {
        const auto edited = drawn.find(*fact.colorID);
        if (edited != drawn.end()) {
            return edited->second;
        }
    }
    return fact.color;
}

struct GraphicPass {
    ContrastPages& pages;
    const std::map<std::string, std::string>& drawn;
    GraphicReport report;
    FindingMap items;
    FindingMap complex;

    void measure(std::size_t pageIndex, const ContrastRaster& raster, const GraphicFact& fact) {
        if (fact.bounds.size() != 4) {
            return;
        }
        // Tested before the colour, so a rule without a known colour counts as a rule, not as
        // unmeasured.
        if (fact.rule) {
            ++report.rules;
            return;
        }
        const auto expected = expectedColor(fact, drawn);
        if (!expected) {
            ++report.unmeasured;
            return;
        }
        // The corners are put in order first, so that the 2 points added below widen the box on
        // every side instead of shrinking it.
        const auto& b = fact.bounds;
        const PageBox box{std::min(b[0], b[2]), std::min(b[1], b[3]), std::max(b[0], b[2]),
                          std::max(b[1], b[3])};
        if (fact.kind == "fill" && !Text::trim(pages.textIn(pageIndex, box)).empty()) {
            ++report.textPanels;
            return;
        }
        const auto sample =
            raster.graphicSample({box.x0 - 2, box.y0 - 2, box.x1 + 2, box.y1 + 2}, *expected);
        // No sample comes back for an unreadable colour, a box off the page or fewer than 9
        // matching pixels. A box filled wholly with the shape's colour gives a ratio of 1 and
        // counts as invisible.
        if (!sample) {
            ++report.unmeasured;
        } else if (sample->ratio < 1.05) {
            ++report.invisible;
        } else {
            ++report.measured;
            if (sample->ratio < GraphicIssue::required) {
                GraphicIssue finding{fact.page,
                                     fact.kind == "widget" ? "widget" : "graphic",
                                     sample->foreground,
                                     sample->background,
                                     sample->ratio,
                                     1,
                                     {},
                                     {fact.bounds}};
                if (fact.colorID) {
                    finding.colorIDs.push_back(*fact.colorID);
                }
                // The two maps are kept apart, so the same key may stand in both without merging.
                merge(sample->complex ? complex : items, std::move(finding));
            }
        }
    }
};

} // namespace

std::string GraphicIssue::id() const {
    return TextUnits::decimal(page) + ":" + kind + ":" + foreground + ":" + adjacent;
}

GraphicReport ContrastAudit::measureGraphics(ContrastPages& pages,
                                             const std::vector<GraphicFact>& facts,
                                             const std::map<std::string, std::string>& drawn,
                                             const std::function<bool()>& isCancelled) {
    std::map<std::int64_t, std::vector<const GraphicFact*>> byPage;
    for (const auto& fact : facts) {
        byPage[fact.page].push_back(&fact);
    }
    GraphicPass pass{pages, drawn, {}, {}, {}};
    const auto pageCount = static_cast<std::int64_t>(pages.pageCount());
    for (const auto& [page, group] : byPage) {
        if (isCancelled && isCancelled()) {
            throw CancellationError();
        }
        // Facts count pages from 1, the page source from 0. Facts for a page outside the document
        // are passed over without being counted.
        if (page < 1 || page > pageCount) {
            continue;
        }
        const auto pageIndex = static_cast<std::size_t>(page - 1);
        const auto bitmap = pages.render(pageIndex);
        if (!bitmap) {
            throw LocalError(std::string(unrenderableMessage));
        }
        const ContrastRaster raster(*bitmap);
        for (std::size_t measured = 0; measured < group.size(); ++measured) {
            // Shape 0 is left out because the question was asked just before rendering; a page of
            // 600 shapes asks again at 256 and 512.
            if (measured % shapesBetweenCancellationChecks == 0 && measured > 0 && isCancelled &&
                isCancelled()) {
                throw CancellationError();
            }
            pass.measure(pageIndex, raster, *group[measured]);
        }
    }
    pass.report.items = sorted(std::move(pass.items));
    pass.report.complex = sorted(std::move(pass.complex));
    return pass.report;
}

} // namespace pelorin
