/*
 * Compares the renderings of two PDFs page by page. compare() and preview() both open the
 * documents through `pages` and share difference() as the pixel comparison; compare() keeps only
 * its numbers, while preview() also asks for the painted picture and encodes it as PNG. They treat
 * bad input differently: compare() returns an "unavailable" record for documents it cannot pair
 * up, whereas preview() throws.
 */
#include "core/evidence/VisualComparison.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"

#include <algorithm>

namespace pelorin::VisualComparison {
namespace {

constexpr std::uint8_t changedColour[] = {178, 20, 120};

// The C++ remainder keeps the sign of the dividend, so -90 stays -90 and needs 360 added to become
// 270; 450 becomes 90. Equivalent rotations thus compare equal.
std::int64_t normalisedRotation(std::int64_t rotation) {
    const std::int64_t remainder = rotation % 360;
    return remainder < 0 ? remainder + 360 : remainder;
}

// The cast comes before the multiplication so that the product is computed in 64 bits.
std::int64_t pixelCount(const AppearanceRaster& raster) {
    return static_cast<std::int64_t>(raster.width) * raster.height;
}

// `at` is the byte offset of a pixel's first channel. Alpha is ignored, so pixels that differ only
// there count as the same.
bool samePixel(const AppearanceRaster& a, const AppearanceRaster& b, std::size_t at) {
    return a.rgba[at] == b.rgba[at] && a.rgba[at + 1] == b.rgba[at + 1] &&
           a.rgba[at + 2] == b.rgba[at + 2];
}

// Unchanged pixels become a grey between 180 and 243 that follows the source's brightness.
void paint(AppearanceRaster& picture, std::size_t at, bool changed) {
    // The pixel must still hold the source's colours, since the grey is computed from them before
    // they are overwritten. White gives 180 + 765 / 12 = 243, black gives 180, and (120, 60, 0)
    // gives 180 + 15 = 195.
    auto* pixel = &picture.rgba[at];
    if (changed) {
        std::copy(std::begin(changedColour), std::end(changedColour), pixel);
    } else {
        const auto grey = static_cast<std::uint8_t>(180 + (pixel[0] + pixel[1] + pixel[2]) / 12);
        std::fill(pixel, pixel + 3, grey);
    }
    // Makes the picture opaque whatever alpha the source pixel had.
    pixel[3] = 255;
}

// The hashes are still taken from the input bytes, so even a failed comparison is tied to its two
// files; the page list stays empty.
AppearanceComparison unavailable(const SharedBytes& source, const SharedBytes& output) {
    return {sha256(source.view()),
            sha256(output.view()),
            "unavailable",
            std::string(unavailableDetail),
            {}};
}

} // namespace

Difference difference(const AppearanceRaster& source, const AppearanceRaster& output,
                      std::int64_t page, bool picture) {
    Difference result;
    result.change.page = page;
    if (source.width != output.width || source.height != output.height) {
        const std::int64_t larger = std::max(pixelCount(source), pixelCount(output));
        // Treats the whole page as changed: 100 by 200 against 100 by 210 pixels gives 21,000 of
        // 21,000. The picture stays empty, which preview() passes on as nothing.
        result.change = {page, larger, larger, true};
        return result;
    }
    // Can be true with no changed pixel, for example when the crop boxes differ but both pages
    // render to the same image.
    result.change.geometryChanged =
        source.crop != output.crop ||
        normalisedRotation(source.rotation) != normalisedRotation(output.rotation);
    result.change.totalPixels = pixelCount(source);
    if (picture)
        result.picture = source;
    // The bound comes from the source buffer but the output is read at the same offsets, so both
    // buffers must match their equal dimensions. Pixels are compared on the untouched source while
    // painting goes to the copy. Writing the test as `at + 3 < size` also copes with an empty
    // buffer.
    for (std::size_t at = 0; at + 3 < source.rgba.size(); at += 4) {
        const bool changed = !samePixel(source, output, at);
        result.change.changedPixels += changed ? 1 : 0;
        if (picture)
            paint(*result.picture, at, changed);
    }
    return result;
}

AppearanceComparison compare(AppearancePages& pages, const SharedBytes& source,
                             const SharedBytes& output,
                             const std::function<void()>& checkCancellation) {
    const auto sourceDocument = pages.open(source);
    const auto outputDocument = pages.open(output);
    if (!sourceDocument || !outputDocument)
        return unavailable(source, output);
    const std::size_t count = sourceDocument->pageCount();
    // Checked before any page is rendered, so an oversized document costs only its opening.
    if (count < 1 || count > maximumPages || outputDocument->pageCount() != count)
        return unavailable(source, output);
    // Hashes and status stay blank until all pages are compared; a throw in between discards this
    // object, so no half-filled record gets out.
    AppearanceComparison comparison{"", "", "", std::string(scope), {}};
    for (std::size_t index = 0; index < count; ++index) {
        checkCancellation();
        const AppearanceRaster sourcePage = sourceDocument->raster(index);
        const AppearanceRaster outputPage = outputDocument->raster(index);
        const auto page = static_cast<std::int64_t>(index) + 1;
        comparison.pages.push_back(difference(sourcePage, outputPage, page, false).change);
    }
    // Lets a cancellation during the last page take effect before both files are hashed.
    checkCancellation();
    comparison.sourceSHA256 = sha256(source.view());
    comparison.outputSHA256 = sha256(output.view());
    const bool changed = std::any_of(comparison.pages.begin(), comparison.pages.end(),
                                     [](const PageAppearanceChange& p) { return p.changed(); });
    comparison.status = changed ? "changed" : "identical";
    return comparison;
}

std::optional<Bytes> preview(AppearancePages& pages, const SharedBytes& source,
                             const SharedBytes& output, std::int64_t page) {
    const auto sourceDocument = pages.open(source);
    const auto outputDocument = pages.open(output);
    const auto present = [page](const std::unique_ptr<AppearanceDocument>& document) {
        // The lower bound is needed for page 0, which would pass the count test and then turn into
        // index -1. Page counts may differ here, unlike in compare(): page 3 works for documents
        // of 3 and 5 pages.
        return document && page >= 1 && static_cast<std::size_t>(page) <= document->pageCount();
    };
    if (!present(sourceDocument) || !present(outputDocument))
        throw LocalError::message("Choose a page present in both PDFs.");
    const auto index = static_cast<std::size_t>(page - 1);
    const Difference result =
        difference(sourceDocument->raster(index), outputDocument->raster(index), page, true);
    if (!result.picture)
        return std::nullopt;
    return pages.png(*result.picture);
}

} // namespace pelorin::VisualComparison
