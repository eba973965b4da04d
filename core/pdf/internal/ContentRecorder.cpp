#include "core/pdf/internal/ContentRecorder.h"

#include "core/base/Text.h"
#include "core/pdf/internal/TrackedOperator.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <Object.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pelorin {

namespace {

std::string objectRef(Object* ref) {
    if (ref == nullptr || !ref->isRef()) {
        return {};
    }
    char digits[48];
    auto* end = std::to_chars(digits, digits + 20, ref->getRef().num).ptr;
    *end++ = ' ';
    end = std::to_chars(end, digits + sizeof digits, ref->getRef().gen).ptr;
    return {digits, end};
}

// Vertical extent of glyphs in text space (ems), with fallbacks for fonts whose metrics are
// missing or absurd.
double ascentOf(const GfxFont& font) {
    const double ascent = font.getAscent();
    return ascent > 0 && ascent <= 2 ? ascent : 0.95;
}

double descentOf(const GfxFont& font) {
    const double descent = font.getDescent();
    return descent <= 0 && descent >= -2 ? descent : -0.35;
}

// Length on the page of the vector (x, y) of user space.
double pageLength(const Affine& toPage, double x, double y) {
    const double length = std::hypot(toPage.a * x + toPage.c * y, toPage.b * x + toPage.d * y);
    return std::isfinite(length) ? length : 0;
}

// Four straight sides, each along an axis, that end where they began.
bool isRectangle(const GfxSubpath& subpath) {
    constexpr int corners = 5; // the first corner again at the end
    if (subpath.getNumPoints() != corners || subpath.getX(0) != subpath.getX(corners - 1) ||
        subpath.getY(0) != subpath.getY(corners - 1)) {
        return false;
    }
    for (int i = 1; i < corners; ++i) {
        if (subpath.getCurve(i) ||
            (subpath.getX(i) != subpath.getX(i - 1) && subpath.getY(i) != subpath.getY(i - 1))) {
            return false;
        }
    }
    return true;
}

// A closed outline of straight sides along the axes, its corners square or rounded: every point,
// control points too, lies on the border of its bounding box, and the straight sides make up at
// least half of that border (an ellipse touches its box only at four points and has none).
bool isBox(const GfxSubpath& subpath) {
    const int points = subpath.getNumPoints();
    if (points < 4) {
        return false;
    }
    double x0 = subpath.getX(0);
    double x1 = x0;
    double y0 = subpath.getY(0);
    double y1 = y0;
    for (int i = 1; i < points; ++i) {
        x0 = std::min(x0, subpath.getX(i));
        x1 = std::max(x1, subpath.getX(i));
        y0 = std::min(y0, subpath.getY(i));
        y1 = std::max(y1, subpath.getY(i));
    }
    const double near = 0.01 * std::max(x1 - x0, y1 - y0);
    if (x1 - x0 <= near || y1 - y0 <= near) {
        return false;
    }
    const auto onBorder = [&](double x, double y) {
        return std::abs(x - x0) <= near || std::abs(x - x1) <= near || std::abs(y - y0) <= near ||
               std::abs(y - y1) <= near;
    };
    double sides = 0;
    // A straight side from point `from` to point `to`, which must run along an axis.
    const auto side = [&](int from, int to) {
        const double across = std::abs(subpath.getX(to) - subpath.getX(from));
        const double along = std::abs(subpath.getY(to) - subpath.getY(from));
        sides += across + along;
        return across <= near || along <= near;
    };
    for (int i = 0; i < points; ++i) {
        if (!onBorder(subpath.getX(i), subpath.getY(i)) ||
            (i > 0 && !subpath.getCurve(i) && !subpath.getCurve(i - 1) && !side(i - 1, i))) {
            return false;
        }
    }
    const bool closes = std::abs(subpath.getX(points - 1) - subpath.getX(0)) <= near &&
                        std::abs(subpath.getY(points - 1) - subpath.getY(0)) <= near;
    if (!closes && !(subpath.isClosed() && side(points - 1, 0))) {
        return false;
    }
    return sides >= (x1 - x0) + (y1 - y0); // half of the border
}

} // namespace

bool ContentRecorder::hasRoom(std::size_t size) {
    if (size < maxRecords_) {
        return true;
    }
    content_.truncated = true;
    return false;
}

Affine ContentRecorder::userToPage(GfxState* state) const {
    return Affine::of(state->getCTM()).then(deviceToPage_);
}

PageRect ContentRecorder::clipBox(GfxState* state) const {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    state->getClipBBox(&x0, &y0, &x1, &y1);
    BoundsAccumulator bounds(deviceToPage_);
    for (const double x : {x0, x1}) {
        for (const double y : {y0, y1}) {
            bounds.add(x, y);
        }
    }
    return bounds.box();
}

bool ContentRecorder::openRun(GfxState* state, const OperatorContext& context) {
    if (!hasRoom(content_.runs.size())) {
        return false;
    }
    TextRun run;
    run.op = context.op;
    run.pageOperator = context.pageOperator;
    run.textObject = context.textObject;
    run.firstGlyph = content_.glyphs.size();
    run.font = tables_.font(state->getFont().get());
    run.fontSize = state->getFontSize();
    double upX = 0;
    double upY = 0;
    state->textTransformDelta(0, state->getFontSize(), &upX, &upY);
    run.pageFontSize = pageLength(userToPage(state), upX, upY);
    run.renderMode = state->getRender();
    run.clip = clipBox(state);
    run.fill = tables_.color(state->getFillColorSpace(), state->getFillColor());
    run.stroke = tables_.color(state->getStrokeColorSpace(), state->getStrokeColor());
    run.fillSetting = context.fillSetting;
    run.strokeSetting = context.strokeSetting;
    run.markedContent = context.markedContent;
    content_.runs.push_back(run);
    runOpen_ = true;
    return true;
}

void ContentRecorder::glyph(GfxState* state, const OperatorContext& context, double x, double y,
                            double dx, double dy, CharCode code, int codeBytes,
                            const Unicode* unicode, int unicodeLength) {
    const auto& font = state->getFont();
    if (!font || !hasRoom(content_.glyphs.size()) || (!runOpen_ && !openRun(state, context))) {
        return;
    }
    // The advance without character and word spacing spans the glyph along the line; the
    // font's ascent and descent span it across.
    const bool vertical = font->getWMode() == 1;
    double spacing = state->getCharSpace();
    if (codeBytes == 1 && code == 0x20) {
        spacing += state->getWordSpace();
    }
    double spaceX = 0;
    double spaceY = 0;
    double acrossX = 0;
    double acrossY = 0;
    if (vertical) {
        state->textTransformDelta(0, spacing, &spaceX, &spaceY);
        state->textTransformDelta(state->getFontSize() * state->getHorizScaling(), 0, &acrossX,
                                  &acrossY);
    } else {
        state->textTransformDelta(spacing * state->getHorizScaling(), 0, &spaceX, &spaceY);
        state->textTransformDelta(0, state->getFontSize(), &acrossX, &acrossY);
    }
    const double alongX = dx - spaceX;
    const double alongY = dy - spaceY;
    const double low = vertical ? -0.5 : descentOf(*font);
    const double high = vertical ? 0.5 : ascentOf(*font);
    BoundsAccumulator bounds(userToPage(state));
    for (double along : {0.0, 1.0}) {
        for (double across : {low, high}) {
            bounds.add(x + along * alongX + across * acrossX,
                       y + along * alongY + across * acrossY);
        }
    }

    TextGlyph glyph;
    for (int i = 0; unicode != nullptr && i < unicodeLength; ++i) {
        Text::appendUtf8(glyph.text, static_cast<char32_t>(unicode[i]));
    }
    glyph.code = code;
    glyph.codeBytes = codeBytes;
    glyph.box = bounds.box();
    glyph.run = static_cast<int>(content_.runs.size() - 1);
    auto& run = content_.runs.back();
    run.box = run.glyphCount == 0 ? glyph.box : unite(run.box, glyph.box);
    ++run.glyphCount;
    content_.glyphs.push_back(std::move(glyph));
}

// B, B*, b and b* fill and then stroke the same path: one painting.
PathPainting* ContentRecorder::pathOfThisExecution(const OperatorContext& context) {
    if (context.indexed && !content_.paths.empty() && lastPathExecution_ == context.execution) {
        return &content_.paths.back();
    }
    if (!hasRoom(content_.paths.size())) {
        return nullptr;
    }
    PathPainting painting;
    painting.op = context.op;
    painting.pageOperator = context.pageOperator;
    painting.markedContent = context.markedContent;
    content_.paths.push_back(painting);
    lastPathExecution_ = context.execution;
    return &content_.paths.back();
}

// While a pattern paints, the interpreter's current colour is the pattern's own; the painting's
// colour is the pattern.
void ContentRecorder::paintColors(PathPainting& painting, GfxState* state,
                                  const OperatorContext& context, bool pattern) {
    if (painting.filled && painting.fill < 0 && !painting.shading) {
        painting.fill = pattern ? tables_.pattern()
                                : tables_.color(state->getFillColorSpace(), state->getFillColor());
        painting.fillSetting = context.fillSetting;
    }
    if (painting.stroked && painting.stroke < 0) {
        painting.stroke =
            pattern ? tables_.pattern()
                    : tables_.color(state->getStrokeColorSpace(), state->getStrokeColor());
        painting.strokeSetting = context.strokeSetting;
    }
}

void ContentRecorder::path(GfxState* state, const OperatorContext& context, Paint paint) {
    const GfxPath* path = state->getPath();
    BoundsAccumulator bounds(userToPage(state));
    for (int i = 0; path != nullptr && i < path->getNumSubpaths(); ++i) {
        const GfxSubpath* subpath = path->getSubpath(i);
        for (int j = 0; j < subpath->getNumPoints(); ++j) {
            bounds.add(subpath->getX(j), subpath->getY(j));
        }
    }
    PathPainting* painting = bounds.empty() ? nullptr : pathOfThisExecution(context);
    if (painting == nullptr) {
        return;
    }
    const bool merged = painting->filled || painting->stroked;
    painting->filled |= paint.fill;
    painting->stroked |= paint.stroke;
    painting->evenOdd |= paint.evenOdd;
    painting->straightLine = path->getNumSubpaths() == 1 &&
                             path->getSubpath(0)->getNumPoints() == 2 &&
                             !path->getSubpath(0)->getCurve(1);
    painting->rectangle = path->getNumSubpaths() == 1 && isRectangle(*path->getSubpath(0));
    painting->roundedRectangle = path->getNumSubpaths() > 0;
    for (int i = 0; i < path->getNumSubpaths() && painting->roundedRectangle; ++i) {
        painting->roundedRectangle = isBox(*path->getSubpath(i));
    }
    painting->box = merged ? unite(painting->box, bounds.box()) : bounds.box();
    paintColors(*painting, state, context, false);
}

void ContentRecorder::paintedArea(GfxState* state, const OperatorContext& context, bool shading,
                                  bool stroke) {
    // A shading or pattern fills the clipped area.
    const auto area = clipBox(state);
    PathPainting* painting = pathOfThisExecution(context);
    if (painting == nullptr) {
        return;
    }
    const bool merged = painting->filled || painting->stroked;
    // A fill-and-stroke operator paints its fill first.
    const bool strokes = stroke || (merged && painting->filled);
    painting->filled |= !strokes;
    painting->stroked |= strokes;
    painting->shading |= shading;
    painting->pattern |= !shading;
    painting->box = merged ? unite(painting->box, area) : area;
    paintColors(*painting, state, context, !shading);
}

void ContentRecorder::image(GfxState* state, const OperatorContext& context, Object* ref, int width,
                            int height, bool stencilMask, bool inlineImage) {
    if (!hasRoom(content_.images.size())) {
        return;
    }
    BoundsAccumulator bounds(userToPage(state));
    for (double x : {0.0, 1.0}) {
        for (double y : {0.0, 1.0}) {
            bounds.add(x, y);
        }
    }
    ImagePainting painting;
    painting.op = context.op;
    painting.pageOperator = context.pageOperator;
    painting.ref = objectRef(ref);
    painting.inlineImage = inlineImage;
    painting.stencilMask = stencilMask;
    painting.width = width;
    painting.height = height;
    painting.box = bounds.box();
    if (stencilMask) {
        painting.fill = tables_.color(state->getFillColorSpace(), state->getFillColor());
        painting.fillSetting = context.fillSetting;
    }
    painting.markedContent = context.markedContent;
    content_.images.push_back(std::move(painting));
}

int ContentRecorder::colorSetting(const TrackedOperator& op, const OperatorContext& context) {
    if (!hasRoom(content_.colorSettings.size())) {
        return -1;
    }
    ColorSetting setting;
    setting.op = context.op;
    setting.pageOperator = context.pageOperator;
    setting.operatorName = op.name;
    setting.operands = op.numbers;
    setting.operandName = op.nameOperand;
    setting.stroke = op.stroke;
    content_.colorSettings.push_back(std::move(setting));
    return static_cast<int>(content_.colorSettings.size() - 1);
}

void ContentRecorder::resolveColorSetting(int index, GfxState* state) {
    auto& setting = content_.colorSettings.at(static_cast<std::size_t>(index));
    auto* space = setting.stroke ? state->getStrokeColorSpace() : state->getFillColorSpace();
    if (space == nullptr || space->getMode() == csPattern) {
        return;
    }
    setting.color = setting.stroke ? tables_.color(space, state->getStrokeColor())
                                   : tables_.color(space, state->getFillColor());
    setting.resolved = setting.color >= 0;
}

} // namespace pelorin
