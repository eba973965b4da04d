/*
 * Finds the text of a page that a reader would not see and returns it line by line. Each segment
 * of a line is judged at the centre of its box, first by render mode, crop box and clip, then
 * against the images and filled paths drawn before or after it. Neighbouring hidden segments are
 * joined into one entry, which a visible segment or the end of the line closes. The comparisons
 * with images and paths are dropped for a page where they would be too many, and the caller is
 * told through `complete`.
 */
#include "engine/ops/HiddenText.h"

#include "core/base/Text.h"
#include "engine/inspect/DrawingOrder.h"

#include <optional>
#include <string>

namespace pelorin::engine {

namespace {

const std::string white = "#FFFFFF";

struct Point {
    double x = 0;
    double y = 0;
};

Point centre(const PageRect& box) {
    return {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
}

// Edges count as inside; a box whose corners are swapped (x0 > x1) holds no point.
bool holds(const PageRect& box, Point point) {
    return point.x >= box.x0 && point.x <= box.x1 && point.y >= box.y0 && point.y <= box.y1;
}

// Keeps a reference to the page's content, which must outlive it.
class PageLayers {
public:
    PageLayers(const PageContent& content, bool layered) : content_(content), layered_(layered) {}

    // Whether the run is hidden, and whether it lies over an image.
    std::pair<bool, bool> judge(const TextRun& run, const PageRect& box) const {
        const auto point = centre(box);
        const auto order = drawingOrder(run.op, run.pageOperator);
        // These tests need no search through the paintings, so they hold even when `layered_` is
        // false; only the image flag is then left false.
        if (run.renderMode == 3 || run.renderMode == 7 || !holds(content_.cropBox, point) ||
            !holds(run.clip, point)) {
            return {true, layered_ && imageBelow(order, point)};
        }
        if (!layered_) {
            return {false, false};
        }
        const bool overImage = imageBelow(order, point);
        // The colour test is left out over an image, since the fill of a path says nothing about
        // the image's own colours there.
        return {imageAbove(order, point) || (!overImage && sameAsBelow(run, order, point)),
                overImage};
    }

private:
    bool imageBelow(const DrawingOrder& order, Point point) const {
        for (const auto& image : content_.images) {
            if (drawingOrder(image.op, image.pageOperator) < order && holds(image.box, point)) {
                return true;
            }
        }
        return false;
    }

    bool imageAbove(const DrawingOrder& order, Point point) const {
        for (const auto& image : content_.images) {
            // A stencil mask paints only through its marked samples, so its box alone does not
            // show that the text is covered.
            if (!image.stencilMask && order < drawingOrder(image.op, image.pageOperator) &&
                holds(image.box, point)) {
                return true;
            }
        }
        return false;
    }

    // Filled text whose colour is that of the last area filled under it, or of the white page.
    bool sameAsBelow(const TextRun& run, const DrawingOrder& order, Point point) const {
        // Modes 1 and 5 only stroke the glyphs, and a negative `fill` cannot index `colors`.
        if (run.renderMode == 1 || run.renderMode == 5 || run.fill < 0) {
            return false;
        }
        std::optional<std::string> below;
        for (const auto& path : content_.paths) {
            if (path.filled && !path.pattern && !path.shading && path.fill >= 0 &&
                drawingOrder(path.op, path.pageOperator) < order && holds(path.box, point)) {
                // Later matches overwrite earlier ones, so the topmost area is found only if
                // `paths` is in drawing order.
                below = content_.colors[static_cast<std::size_t>(path.fill)].srgb;
            }
        }
        return content_.colors[static_cast<std::size_t>(run.fill)].srgb == below.value_or(white);
    }

    const PageContent& content_;
    bool layered_;
};

} // namespace

std::vector<AdvisoryFacts::Invisible> HiddenText::find(const PageContent& content,
                                                       const std::vector<TextLine>& lines,
                                                       std::int64_t page, bool& complete) {
    const bool layered =
        content.runs.size() * (content.paths.size() + content.images.size()) <= maximumComparisons;
    // Only ever turned false, so one flag can gather the result of several pages if it starts as
    // true.
    complete = complete && layered;
    const PageLayers layers(content, layered);
    std::vector<AdvisoryFacts::Invisible> found;
    for (const auto& line : lines) {
        // The hidden run being gathered: its bytes of the line, and whether it lies over an image.
        std::optional<std::pair<std::size_t, std::size_t>> span;
        bool overImage = false;
        auto close = [&] {
            if (span) {
                auto text = Text::trim(
                    std::string_view(line.text).substr(span->first, span->second - span->first));
                if (!text.empty()) {
                    found.push_back({page, overImage, std::move(text)});
                }
            }
            span.reset();
            overImage = false;
        };
        for (const auto& segment : line.segments) {
            const auto [hidden, over] = layers.judge(content.runs[segment.run], segment.box);
            if (!hidden) {
                close();
                continue;
            }
            // Bytes between joined segments are kept: hidden segments at 0-5 and 6-9 give the span
            // 0-9, with the byte at 5 included.
            span = {span ? span->first : segment.begin, segment.end};
            overImage = overImage || over;
        }
        // Without this, hidden text that reaches the end of the line would be lost.
        close();
    }
    return found;
}

} // namespace pelorin::engine
