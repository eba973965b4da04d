#include "core/structure/ReadingGeometry.h"

#include "core/base/Finite.h"
#include "core/base/Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace pelorin::ReadingGeometry {
namespace {

bool isWhiteSpaceUnit(char16_t unit) {
    const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    return !surrogate && Text::isWhiteSpace(unit);
}

// A text without its white space, and for each unit kept its index in the text given.
struct Compact {
    std::u16string text;
    std::vector<std::int64_t> positions;
};

Compact withoutWhitespace(std::u16string_view text) {
    Compact compact;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (isWhiteSpaceUnit(text[index]))
            continue;
        compact.text += text[index];
        compact.positions.push_back(static_cast<std::int64_t>(index));
    }
    return compact;
}

// Literal search of one compact needle in a compact page text.
class Needle {
public:
    Needle(std::u16string_view needle, const Compact& page)
        : needle_(withoutWhitespace(needle).text), page_(page),
          searcher_(needle_.begin(), needle_.end()) {}

    // The searcher points into the needle it holds.
    Needle(const Needle&) = delete;
    Needle& operator=(const Needle&) = delete;

    // The compact position of the first match at or after `from`.
    std::optional<std::size_t> find(std::size_t from) const {
        if (needle_.empty() || from >= page_.text.size())
            return std::nullopt;
        const auto begin = page_.text.begin() + static_cast<std::ptrdiff_t>(from);
        const auto found = std::search(begin, page_.text.end(), searcher_);
        if (found == page_.text.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - page_.text.begin());
    }

    // The page-text range of the match at compact position `start`.
    TextRange range(std::size_t start) const {
        const std::int64_t first = page_.positions[start];
        const std::int64_t last = page_.positions[start + needle_.size() - 1];
        return {first, last - first + 1};
    }

    std::size_t size() const { return needle_.size(); }

private:
    std::u16string needle_;
    const Compact& page_;
    std::boyer_moore_horspool_searcher<std::u16string::const_iterator> searcher_;
};

std::vector<TextRange> occurrencesIn(std::u16string_view needle, const Compact& page) {
    const Needle search(needle, page);
    std::vector<TextRange> ranges;
    for (auto found = search.find(0); found; found = search.find(*found + search.size()))
        ranges.push_back(search.range(*found));
    return ranges;
}

std::optional<TextRange> uniqueIn(std::u16string_view needle, const Compact& page) {
    const Needle search(needle, page);
    const auto first = search.find(0);
    if (!first || search.find(*first + 1))
        return std::nullopt;
    return search.range(*first);
}

using Ranges = std::vector<std::optional<TextRange>>;
using Entries = std::vector<const ReadingOverlayEntry*>;

// A text mark without usable bounds, which only its text can place.
bool placedByText(const PDFMark& mark) {
    return mark.kind == "text" && !rect(mark.bounds);
}

// The end of the nearest located range before `index` (0 without one) and the start of the
// nearest one after it (unbounded without one).
std::pair<std::int64_t, std::int64_t> neighbours(const Ranges& ranges, std::size_t index) {
    std::int64_t lower = 0;
    for (std::size_t before = index; before-- > 0;)
        if (ranges[before]) {
            lower = ranges[before]->end();
            break;
        }
    std::int64_t upper = std::numeric_limits<std::int64_t>::max();
    for (std::size_t after = index + 1; after < ranges.size(); ++after)
        if (ranges[after]) {
            upper = ranges[after]->location;
            break;
        }
    return {lower, upper};
}

// The only occurrence lying wholly between the bounds, if exactly one does. Occurrences do not
// overlap, so they are sorted by start and by end alike.
std::optional<TextRange> onlyFit(const std::vector<TextRange>& occurrences, std::int64_t lower,
                                 std::int64_t upper) {
    const auto first = std::ranges::lower_bound(occurrences, lower, {}, &TextRange::location);
    if (first == occurrences.end() || first->end() > upper)
        return std::nullopt;
    const auto second = std::next(first);
    if (second != occurrences.end() && second->end() <= upper)
        return std::nullopt;
    return *first;
}

// Places text marks whose text occurs several times on the page, using the marks already placed
// around them. Groups of equal texts are visited in the order of their first mark, so the result
// never depends on hashing.
void placeRepeats(const Entries& entries, Ranges& ranges, const Compact& page) {
    std::vector<std::u16string> keys;
    std::map<std::u16string, std::vector<std::size_t>> groups;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (ranges[index] || !placedByText(entries[index]->mark))
            continue;
        std::u16string key = withoutWhitespace(Text::toUtf16(entries[index]->mark.text)).text;
        auto& group = groups[key];
        if (group.empty())
            keys.push_back(std::move(key));
        group.push_back(index);
    }
    for (const std::u16string& key : keys) {
        const std::vector<std::size_t>& group = groups.at(key);
        if (key.empty())
            continue;
        const std::vector<TextRange> found = occurrencesIn(key, page);
        if (found.size() < 2)
            continue;
        if (found.size() == group.size()) {
            for (std::size_t k = 0; k < group.size(); ++k)
                ranges[group[k]] = found[k];
            continue;
        }
        for (const std::size_t index : group) {
            const auto [lower, upper] = neighbours(ranges, index);
            ranges[index] = onlyFit(found, lower, upper);
        }
    }
}

// The part of `rectangle` inside `bounds`; absent when they do not overlap or only touch.
std::optional<PageRectangle> clipped(const PageRectangle& rectangle, const PageRectangle& bounds) {
    const double x0 = std::max(rectangle.minX(), bounds.minX());
    const double x1 = std::min(rectangle.maxX(), bounds.maxX());
    const double y0 = std::max(rectangle.minY(), bounds.minY());
    const double y1 = std::min(rectangle.maxY(), bounds.maxY());
    if (!(x1 > x0 && y1 > y0) || !allFinite({x0, x1, y0, y1}))
        return std::nullopt;
    return PageRectangle{x0, y0, x1 - x0, y1 - y0};
}

std::vector<PageRectangle> rectanglesOf(const ReadingOverlayEntry& entry,
                                        const std::optional<TextRange>& located,
                                        const PageRectangle& pageBounds, const TextRects& rects) {
    std::vector<PageRectangle> candidates;
    if (const auto bounds = rect(entry.mark.bounds))
        candidates.push_back(*bounds);
    else if (located)
        candidates = rects(*located);
    std::vector<PageRectangle> kept;
    for (const PageRectangle& candidate : candidates)
        if (const auto inside = clipped(candidate, pageBounds))
            kept.push_back(*inside);
    return kept;
}

} // namespace

std::optional<PageRectangle> rect(const std::optional<std::vector<double>>& bounds) {
    if (!bounds || bounds->size() != 4 || !allFinite(*bounds))
        return std::nullopt;
    const std::vector<double>& b = *bounds;
    const PageRectangle rectangle{std::min(b[0], b[2]), std::min(b[1], b[3]), std::abs(b[2] - b[0]),
                                  std::abs(b[3] - b[1])};
    if (!(rectangle.width > 0 && rectangle.height > 0))
        return std::nullopt;
    return rectangle;
}

std::vector<TextRange> occurrences(std::u16string_view needle, std::u16string_view pageText) {
    return occurrencesIn(needle, withoutWhitespace(pageText));
}

std::optional<TextRange> uniqueRange(std::u16string_view needle, std::u16string_view pageText) {
    return uniqueIn(needle, withoutWhitespace(pageText));
}

PageRegions regions(std::int64_t page, const ReadingOverlayModel& model,
                    const PageRectangle& pageBounds, std::u16string_view pageText,
                    const TextRects& rects) {
    Entries entries;
    for (const ReadingOverlayEntry& entry : model.entries())
        if (entry.mark.page == page)
            entries.push_back(&entry);
    // The page text is compacted only when some mark has to be found in it.
    const bool searches = std::ranges::any_of(
        entries, [](const ReadingOverlayEntry* entry) { return placedByText(entry->mark); });
    const Compact compact = searches ? withoutWhitespace(pageText) : Compact{};
    Ranges ranges(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (placedByText(entries[index]->mark))
            ranges[index] = uniqueIn(Text::toUtf16(entries[index]->mark.text), compact);
    placeRepeats(entries, ranges, compact);

    PageRegions result;
    std::vector<std::vector<PageRectangle>> placed(entries.size());
    std::map<TextRange, std::int64_t> shared;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        placed[index] = rectanglesOf(*entries[index], ranges[index], pageBounds, rects);
        if (placed[index].empty())
            ++result.unverified;
        else if (ranges[index])
            ++shared[*ranges[index]];
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (placed[index].empty())
            continue;
        if (ranges[index] && shared[*ranges[index]] >= 2)
            ++result.unverified;
        else
            result.regions.push_back({*entries[index], std::move(placed[index])});
    }
    return result;
}

std::optional<ReadingRegion> hit(const PagePoint& point,
                                 const std::vector<ReadingRegion>& regions) {
    std::vector<std::pair<const ReadingRegion*, double>> candidates;
    for (const ReadingRegion& region : regions) {
        const auto inside = std::ranges::find_if(
            region.rects, [&](const PageRectangle& r) { return r.contains(point); });
        if (inside != region.rects.end())
            candidates.emplace_back(&region, inside->width * inside->height);
    }
    if (candidates.empty())
        return std::nullopt;
    const double smallest =
        std::ranges::min(candidates, {}, [](const auto& c) { return c.second; }).second;
    const ReadingRegion* chosen = nullptr;
    for (const auto& [region, area] : candidates) {
        if (area != smallest)
            continue;
        if (!chosen)
            chosen = region;
        else if (region->entry.tagID.value_or(region->entry.id) !=
                 chosen->entry.tagID.value_or(chosen->entry.id))
            return std::nullopt;
    }
    return *chosen;
}

} // namespace pelorin::ReadingGeometry
