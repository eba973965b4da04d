/*
 * Joins glyphs into lines as they are added, one at a time, judging each against the glyph added
 * just before it. add() decides between a new line, a space and plain continuation; append() then
 * writes the text and updates the line's segments, characters and boxes. Text replaced by an
 * ActualText is written once for a run of glyphs under it. The lines gather until take() hands
 * them over and resets the state.
 */
#include "core/pdf/TextLines.h"

#include "core/base/Text.h"
#include "core/pdf/internal/PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelorin {

namespace {

// At a size of 12 points, a gap above 1.8 points puts a space.
constexpr double spaceGap = 0.15; // ems between glyphs that read as a word break
// How far, in ems, a glyph of another run may start left of the previous one's end and still
// continue its line.
constexpr double maxBackStep = 1.0;

double centerX(const PageRect& box) {
    return (box.x0 + box.x1) / 2;
}
double centerY(const PageRect& box) {
    return (box.y0 + box.y1) / 2;
}

// The distance from the end of `a` to the start of `b` along the direction in which b follows a
// (any of the four axis directions, so that rotated text is measured along its own line).
double forwardGap(const PageRect& a, const PageRect& b) {
    const double dx = centerX(b) - centerX(a);
    const double dy = centerY(b) - centerY(a);
    // The larger centre offset picks the axis, ties going to the horizontal. From x 10..20 to x
    // 23..30 the gap is 3; to x 0..8 it is 2, measured leftwards. Overlapping boxes give a
    // negative gap.
    if (std::abs(dx) >= std::abs(dy)) {
        return dx >= 0 ? b.x0 - a.x1 : a.x0 - b.x1;
    }
    return dy <= 0 ? a.y0 - b.y1 : b.y0 - a.y1;
}

} // namespace

TextLines::TextLines(const PageContent& page, double maxGap)
    : page_(page), maxGap_(maxGap), actualText_(page.markedContent.size(), -1) {
    // Entries come after their parents, so one pass in order finds the outermost sequence.
    for (std::size_t i = 0; i < page.markedContent.size(); ++i) {
        const auto& entry = page.markedContent[i];
        const int parent = entry.parent;
        const int inherited = parent >= 0 && static_cast<std::size_t>(parent) < i
                                  ? actualText_[static_cast<std::size_t>(parent)]
                                  : -1;
        // An outer replacement wins over an inner one. If entry 0 has no ActualText and its child
        // 1 and grandchild 2 both have one, the table reads -1, 1, 1.
        actualText_[i] = inherited >= 0 || !entry.actualText ? inherited : static_cast<int>(i);
    }
}

double TextLines::emOf(const TextGlyph& glyph) const {
    const auto run = static_cast<std::size_t>(glyph.run);
    const double size =
        glyph.run >= 0 && run < page_.runs.size() ? page_.runs[run].pageFontSize : 0;
    if (size > 0 && std::isfinite(size)) {
        return size;
    }
    // The longer side of the box stands in for a missing size, and the small floor keeps the em
    // above zero for an empty box.
    return std::max({glyph.box.y1 - glyph.box.y0, glyph.box.x1 - glyph.box.x0, 1e-3});
}

int TextLines::actualTextEntry(const TextGlyph& glyph) const {
    const auto run = static_cast<std::size_t>(glyph.run);
    if (glyph.run < 0 || run >= page_.runs.size()) {
        return -1;
    }
    const int entry = page_.runs[run].markedContent;
    return entry >= 0 && static_cast<std::size_t>(entry) < actualText_.size()
               ? actualText_[static_cast<std::size_t>(entry)]
               : -1;
}

bool TextLines::continuesLine(const TextGlyph& previous, const TextGlyph& next, double em) const {
    // Glyphs of one run stay on one line wherever they lie, which keeps rotated runs whole; the
    // tests below measure horizontal text only.
    if (previous.run == next.run) {
        return true;
    }
    const auto& a = previous.box;
    const auto& b = next.box;
    const double overlap = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    const double smaller = std::min(a.y1 - a.y0, b.y1 - b.y0);
    const double gap = b.x0 - a.x1;
    // Boxes at y 100..110 and 106..112 overlap by 4, more than half of the smaller height of 6, so
    // a raised glyph stays on the line.
    return overlap >= smaller / 2 && gap >= -maxBackStep * em && gap <= maxGap_ * em;
}

void TextLines::add(std::size_t glyphIndex) {
    if (glyphIndex >= page_.glyphs.size()) {
        return;
    }
    const auto& glyph = page_.glyphs[glyphIndex];
    if (glyph.run < 0 || static_cast<std::size_t>(glyph.run) >= page_.runs.size()) {
        return;
    }
    // The larger of the two sizes sets the scale, so the result does not depend on which of the
    // two glyphs comes first.
    const double em = std::max(emOf(glyph), last_ != nullptr ? emOf(*last_) : 0.0);
    if (last_ == nullptr || lines_.empty() || !continuesLine(*last_, glyph, em)) {
        lines_.emplace_back();
        // Starting from the glyph's box keeps the later unite from stretching the line to the box
        // a new line starts with.
        lines_.back().box = glyph.box;
        // With the replacement forgotten, append writes its text again if its glyphs go on in the
        // new line.
        lastActualText_ = -1;
    } else if (forwardGap(last_->box, glyph.box) > spaceGap * em &&
               !Text::endsWithWhiteSpace(lines_.back().text) &&
               !Text::startsWithWhiteSpace(glyph.text)) {
        // The space goes in before append takes its offsets, so no character covers it; a segment
        // does only when the same run goes on.
        lines_.back().text += ' ';
    }
    append(glyph);
    last_ = &glyph;
}

void TextLines::append(const TextGlyph& glyph) {
    auto& line = lines_.back();
    const auto run = static_cast<std::size_t>(glyph.run);
    if (line.segments.empty() || line.segments.back().run != run) {
        // A segment opens empty and grows below. If a new run starts inside a replacement already
        // written, it adds no text and its segment keeps begin equal to end.
        line.segments.push_back({run, line.text.size(), line.text.size(), glyph.box});
    }
    const int actual = actualTextEntry(glyph);
    const std::size_t begin = line.text.size();
    if (actual < 0) {
        line.text += glyph.text;
        line.characters.push_back({begin, line.text.size(), glyph.box});
    } else if (actual != lastActualText_) {
        line.text += *page_.markedContent[static_cast<std::size_t>(actual)].actualText;
        // The whole replacement counts as one character, however long it is, with one box for all
        // its glyphs.
        line.characters.push_back({begin, line.text.size(), glyph.box});
    } else if (!line.characters.empty()) {
        // Further glyphs of the same replacement widen its box.
        line.characters.back().box = unite(line.characters.back().box, glyph.box);
    }
    lastActualText_ = actual;
    auto& segment = line.segments.back();
    segment.end = line.text.size();
    segment.box = unite(segment.box, glyph.box);
    line.box = unite(line.box, glyph.box);
    line.fontSize = std::max(line.fontSize, emOf(glyph));
}

std::vector<TextLine> TextLines::take() {
    // Without this the next glyph would be measured against one from the lines already handed
    // over.
    last_ = nullptr;
    lastActualText_ = -1;
    return std::exchange(lines_, {});
}

std::string joinLines(const std::vector<TextLine>& lines) {
    std::string joined;
    for (const auto& line : lines) {
        auto text = Text::trim(line.text);
        if (text.empty()) {
            continue;
        }
        // Blank lines are skipped before this test, so no doubled or leading space arises: " a ",
        // " " and "b" give "a b".
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += text;
    }
    return joined;
}

} // namespace pelorin
