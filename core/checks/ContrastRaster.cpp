/*
 * Turns boxes on a rendered page into contrast samples. A page box is mapped to a clamped pixel
 * box, its pixels are counted by colour, and the most frequent colour serves as the background.
 * Text is then split into words at blank columns and the weakest word gives the result, while a
 * shape's pixels are told from its surroundings by their closeness to an expected colour. Pixel
 * reads are unchecked, so they depend on the pixel box having been validated first.
 */
#include "core/checks/ContrastRaster.h"

#include "core/checks/Contrast.h"
#include "core/checks/ContrastAudit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace pelorin {

namespace {

// The page side is in points. With the pixel limit, a square page takes at most 4,800 x 4,800 x 4
// = 92,160,000 bytes of RGBA.
constexpr double maxPageSide = 14'400;
constexpr double maxPixelSide = 4'800;
constexpr double maxScale = 4;

// Relative luminance of a 0xRRGGBB colour. The weights add up to 1, so black gives 0 and white 1.
double pixelLuminance(std::uint32_t rgb) {
    const auto& light = ContrastAudit::channelLight();
    return 0.2126 * light[(rgb >> 16) & 0xFF] + 0.7152 * light[(rgb >> 8) & 0xFF] +
           0.0722 * light[rgb & 0xFF];
}

// A pixel coordinate clamped to [0, limit] before it becomes an integer.
int clampedIndex(double value, int limit) {
    // Converting a double that an int cannot hold is undefined, and box values from a PDF may be
    // huge.
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
}

struct WordColor {
    std::uint32_t color = 0;
    double ratio = 1;
};

// The colour that at least `floor` of the word's pixels reach: colours other than the background
// sorted by contrast, highest first, counted until the floor is reached. So a few anti-aliasing
// pixels of high contrast cannot lift a faint word.
std::optional<WordColor> strongest(const ColorCounter& word, std::uint32_t background,
                                   std::int64_t floor) {
    struct Entry {
        std::uint32_t color;
        std::int64_t count;
        double ratio;
    };
    const double backgroundLight = pixelLuminance(background);
    std::vector<Entry> entries;
    for (std::size_t slot = 0; slot < word.slotCount(); ++slot) {
        if (word.occupied(slot) && word.color(slot) != background) {
            entries.push_back(
                {word.color(slot), word.count(slot),
                 Contrast::ratioOfLuminances(pixelLuminance(word.color(slot)), backgroundLight)});
        }
    }
    // With a floor of 3, 2 pixels at 12:1, 5 at 4:1 and 40 at 2:1 give 4:1: the total is 2 after
    // the first colour and 7 after the second.
    std::ranges::stable_sort(entries, std::ranges::greater{}, &Entry::ratio);
    std::int64_t total = 0;
    for (const auto& entry : entries) {
        total += entry.count;
        if (total >= floor) {
            return WordColor{entry.color, entry.ratio};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> ContrastRaster::scaleFor(double displayWidth, double displayHeight) {
    const double smaller = std::min(displayWidth, displayHeight);
    const double larger = std::max(displayWidth, displayHeight);
    if (!std::isfinite(larger) || !(smaller > 0) || larger > maxPageSide) {
        return std::nullopt;
    }
    // A page of 612 x 792 points could take 4,800 / 792 = 6.06 and is held to 4. Above 1,200
    // points the pixel limit takes over, down to 1/3 at 14,400.
    return std::min(maxPixelSide / larger, maxScale);
}

std::optional<PixelBox> ContrastRaster::pixelsUnder(const PageBox& box, const PixelTransform& t,
                                                    int width, int height) {
    // All four corners are mapped because a rotated page can turn any of them into an extreme.
    const std::array<std::pair<double, double>, 4> corners{
        {{box.x0, box.y0}, {box.x1, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}}};
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const auto& [px, py] : corners) {
        const double x = t.a * px + t.c * py + t.e;
        const double y = t.b * px + t.d * py + t.f;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return std::nullopt;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Horizontal edges at 10.3 and 20.1 give columns 10 to 20, with 21 as the excluded end. A box
    // wholly off the bitmap clamps to the same edge twice, which leaves no columns or rows and is
    // rejected below.
    const PixelBox pixels{
        clampedIndex(std::floor(minX), width), clampedIndex(std::ceil(maxX), width),
        clampedIndex(std::floor(minY), height), clampedIndex(std::ceil(maxY), height)};
    if (pixels.columns() <= 0 || pixels.rows() <= 0) {
        return std::nullopt;
    }
    return pixels;
}

// Only a reference is kept, so the bitmap must outlive the raster.
ContrastRaster::ContrastRaster(const ContrastBitmap& bitmap) : bitmap_(bitmap) {}

std::optional<PixelBox> ContrastRaster::pixelsUnder(const PageBox& box) const {
    const auto expected =
        static_cast<std::size_t>(bitmap_.width) * static_cast<std::size_t>(bitmap_.height) * 4;
    // This guards every read in pixel(), which checks no bounds: a buffer shorter than its stated
    // size yields no box at all.
    if (bitmap_.width <= 0 || bitmap_.height <= 0 || bitmap_.rgba.size() < expected) {
        return std::nullopt;
    }
    return pixelsUnder(box, bitmap_.transform, bitmap_.width, bitmap_.height);
}

std::uint32_t ContrastRaster::pixel(int column, int row) const {
    const std::uint8_t* p = bitmap_.rgba.data() + (static_cast<std::size_t>(row) *
                                                       static_cast<std::size_t>(bitmap_.width) +
                                                   static_cast<std::size_t>(column)) *
                                                      4;
    // Alpha is dropped; the page was drawn over opaque white.
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

std::vector<std::pair<int, int>> ContrastRaster::words(const PixelBox& box,
                                                       std::uint32_t background) const {
    const int gapLimit = box.rows() < 10 ? 2 : box.rows() / 5;
    std::vector<std::pair<int, int>> ranges;
    std::optional<int> start;
    int lastInk = 0;
    for (int column = box.column0; column < box.column1; ++column) {
        bool ink = false;
        for (int row = box.row0; row < box.row1 && !ink; ++row) {
            ink = pixel(column, row) != background;
        }
        if (!ink) {
            continue;
        }
        // The distance is taken between ink columns: with a limit of 2, ink at 10 and 12 stays one
        // word, while ink at 10 and 13 starts a new one.
        if (start && column - lastInk > gapLimit) {
            ranges.emplace_back(*start, lastInk + 1);
            start.reset();
        }
        if (!start) {
            start = column;
        }
        lastInk = column;
    }
    if (start) {
        ranges.emplace_back(*start, lastInk + 1);
    }
    return ranges;
}

std::optional<ContrastSample> ContrastRaster::sample(const PageBox& box) const {
    const auto pixels = pixelsUnder(box);
    if (!pixels) {
        return std::nullopt;
    }
    ColorCounter counter;
    for (int row = pixels->row0; row < pixels->row1; ++row) {
        for (int column = pixels->column0; column < pixels->column1; ++column) {
            counter.add(pixel(column, row));
        }
    }
    const auto background = counter.mostFrequent();
    const double area = static_cast<double>(pixels->columns()) * pixels->rows();
    // In a box of 100 x 20 pixels the background needs 700 of the 2,000. Below that, blank columns
    // say little about word gaps, so the whole box is measured as one word.
    const bool complex = static_cast<double>(background.count) / area < 0.35;
    const auto ranges = complex ? std::vector{std::pair{pixels->column0, pixels->column1}}
                                : words(*pixels, background.color);

    // The words have a counter of their own, cleared for each, so that measuring a word costs its
    // own colours, not those of the whole line, which may hold every colour of a busy background.
    std::optional<WordColor> weakest;
    ColorCounter wordColors;
    for (const auto& [begin, end] : ranges) {
        wordColors.clear();
        for (int row = pixels->row0; row < pixels->row1; ++row) {
            for (int column = begin; column < end; ++column) {
                wordColors.add(pixel(column, row));
            }
        }
        const std::int64_t wordArea = std::int64_t{end - begin} * pixels->rows();
        // The two cases meet at 6,000 pixels, where 6,000 / 2,000 is 3 as well. A word with fewer
        // differing pixels than the floor is skipped, so a stray speck does not become the weakest
        // word.
        const std::int64_t floor = wordArea > 5'999 ? wordArea / 2'000 : 3;
        const auto word = strongest(wordColors, background.color, floor);
        if (word && (!weakest || word->ratio < weakest->ratio)) {
            weakest = word;
        }
    }
    // A line with no measurable word is reported in its background colour at 1:1, the lowest
    // contrast there is.
    const auto found = weakest.value_or(WordColor{background.color, 1.0});
    return ContrastSample{Contrast::colorText(found.color), Contrast::colorText(background.color),
                          found.ratio, complex};
}

std::optional<ContrastSample> ContrastRaster::graphicSample(const PageBox& box,
                                                            const std::string& expected) const {
    const auto wanted = Contrast::sevenCharacterColor(expected);
    // An unreadable colour also ends here, so the lambda below can rely on `wanted` holding a
    // value.
    const auto pixels = wanted ? pixelsUnder(box) : std::nullopt;
    if (!pixels) {
        return std::nullopt;
    }
    const auto distance = [&](std::uint32_t color) {
        int sum = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            sum += std::abs(static_cast<int>((color >> shift) & 0xFF) -
                            static_cast<int>((*wanted >> shift) & 0xFF));
        }
        return sum;
    };
    ColorCounter own;
    ColorCounter around;
    std::int64_t ownPixels = 0;
    std::int64_t aroundPixels = 0;
    for (int row = pixels->row0; row < pixels->row1; ++row) {
        for (int column = pixels->column0; column < pixels->column1; ++column) {
            const std::uint32_t color = pixel(column, row);
            // For an expected #000000, #0C0C0C (3 x 12 = 36) still belongs to the shape and
            // #0D0D0D (39) to its surroundings. Blended edge pixels beyond that distance count as
            // surroundings too.
            if (distance(color) <= 36) {
                own.add(color);
                ++ownPixels;
            } else {
                around.add(color);
                ++aroundPixels;
            }
        }
    }
    if (ownPixels < 9) {
        return std::nullopt;
    }
    // The ratio uses the colour actually rendered most often, not the expected one, which only
    // selects the pixels.
    const auto foreground = own.mostFrequent();
    const std::string foregroundText = Contrast::colorText(foreground.color);
    if (aroundPixels == 0) {
        return ContrastSample{foregroundText, foregroundText, 1.0, false};
    }
    // The result is complex when no surrounding colour reaches half: of 400 pixels around, 199 of
    // the commonest colour are too few and 200 are enough.
    const auto background = around.mostFrequent();
    return ContrastSample{foregroundText, Contrast::colorText(background.color),
                          Contrast::ratioOfLuminances(pixelLuminance(foreground.color),
                                                      pixelLuminance(background.color)),
                          static_cast<double>(background.count) <
                              0.5 * static_cast<double>(aroundPixels)};
}

} // namespace pelorin
