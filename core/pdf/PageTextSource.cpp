/*
 * Flattens lines of UTF-8 text into one UTF-16 string with two parallel arrays, boxOf_ and
 * lineOf_, that hold one entry per code unit. The constructor builds all of it, and the queries go
 * from an offset to a box, from a point to an offset, or from a range to one rectangle per line.
 * Whatever is appended to the text must be appended to both arrays, or later offsets point at the
 * wrong box.
 */
#include "core/pdf/PageTextSource.h"

#include "core/base/Text.h"
#include "core/pdf/ContentCollector.h"
#include "core/pdf/PageText.h"
#include "core/pdf/TagOrder.h"

#include <algorithm>
#include <map>

namespace pelorin {

PageTextSource::PageTextSource(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines) {
        // Testing lines_ rather than text_ puts a line feed after an empty first line too.
        if (!lines_.empty()) {
            text_ += u'\n';
            boxOf_.push_back(-1);
            lineOf_.push_back(-1);
        }
        const auto lineIndex = static_cast<std::int32_t>(lines_.size());
        const auto start = static_cast<std::int64_t>(text_.size());
        const auto append = [&](std::size_t begin, std::size_t end, std::int32_t box) {
            if (end <= begin)
                return;
            const std::u16string units = Text::toUtf16(std::string_view(line.text).substr(
                begin, std::min(end, line.text.size()) - std::min(begin, line.text.size())));
            text_ += units;
            // The count is taken after conversion: a two-byte "é" adds one entry, a four-byte
            // emoji two, both with the same box.
            boxOf_.insert(boxOf_.end(), units.size(), box);
            lineOf_.insert(lineOf_.end(), units.size(), lineIndex);
        };
        // Characters come in the order of the text; bytes between them (a space put between
        // words) have no box.
        std::size_t at = 0;
        for (const TextCharacter& character : line.characters) {
            // A character that overlaps the one before it or runs past the text is skipped; its
            // bytes are not lost, as the next append of unboxed text picks up whatever lies beyond
            // `at`.
            if (character.begin < at || character.end > line.text.size())
                continue;
            append(at, character.begin, -1);
            boxes_.push_back(character.box);
            append(character.begin, character.end, static_cast<std::int32_t>(boxes_.size() - 1));
            at = character.end;
        }
        append(at, line.text.size(), -1);
        lines_.push_back({start, static_cast<std::int64_t>(text_.size()) - start, line.box});
    }
}

PageTextSource PageTextSource::read(PDFDocument& document, std::size_t pageIndex,
                                    const TagOrder& order) {
    const PageContent content = ContentCollector::collect(document, pageIndex);
    return PageTextSource(PageText::join(content, PageText::readingOrder(content, order)));
}

std::optional<PageRect> PageTextSource::box(std::int64_t offset) const {
    if (offset < 0 || offset >= static_cast<std::int64_t>(boxOf_.size()))
        return std::nullopt;
    const std::int32_t index = boxOf_[static_cast<std::size_t>(offset)];
    if (index < 0)
        return std::nullopt;
    return boxes_[static_cast<std::size_t>(index)];
}

std::optional<std::int64_t> PageTextSource::offsetAt(double x, double y) const {
    // The scan follows the text, so where boxes overlap the earliest character wins, and its first
    // code unit is met before its second.
    for (std::size_t offset = 0; offset < boxOf_.size(); ++offset) {
        const std::int32_t index = boxOf_[offset];
        if (index < 0)
            continue;
        const PageRect& r = boxes_[static_cast<std::size_t>(index)];
        if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1)
            return static_cast<std::int64_t>(offset);
    }
    return std::nullopt;
}

std::vector<PageRectangle> PageTextSource::rects(const TextRange& range) const {
    const auto size = static_cast<std::int64_t>(text_.size());
    // Clamping the end to at least `begin` keeps the bounds of the clamp in order and makes a
    // range outside the text empty.
    const std::int64_t begin = std::clamp<std::int64_t>(range.location, 0, size);
    const std::int64_t end = std::clamp<std::int64_t>(range.end(), begin, size);
    std::map<std::int32_t, PageRect> byLine;
    for (std::int64_t offset = begin; offset < end; ++offset) {
        const std::optional<PageRect> found = box(offset);
        if (!found)
            continue;
        const std::int32_t line = lineOf_[static_cast<std::size_t>(offset)];
        // The first box found on a line starts its rectangle and later ones widen it. The map's
        // keys are line indices, which gives the result its line order; line feeds have no box, so
        // -1 never becomes a key.
        const auto [place, added] = byLine.try_emplace(line, *found);
        if (!added)
            place->second = unite(place->second, *found);
    }
    std::vector<PageRectangle> rects;
    rects.reserve(byLine.size());
    for (const auto& [line, r] : byLine)
        rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    return rects;
}

} // namespace pelorin
