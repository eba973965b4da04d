#pragma once

#include "core/base/Bytes.h"
#include "core/json/Json.h"
#include "core/model/ReviewRegions.h"

#include <filesystem>

namespace pelorin::engine {

// The "image_regions" operation: where the images of "source.pdf" lie, for the image and formula
// review, and the text of its formulas.
//
// Every image the pages draw outside /Artifact content is a region, in page order and then in
// drawing order, with its box on the displayed page (crop box and /Rotate applied), the image's
// width and height in samples, the content item that draws it (as the inspection names it), the
// tag that holds it in a tagged document, and the text lines drawn near it. A page whose content
// cannot be read gives no regions. Formulas are the Formula tags (after the role map) with their
// replacement text, else the text their content draws, else their alternative text.
struct ImageRegionsOperation {
    static json::OrderedValue run(const json::Value& request, const std::filesystem::path& folder);

    // Throws PDFError when the bytes cannot be opened.
    static ReviewRegions regions(const SharedBytes& bytes);
};

} // namespace pelorin::engine
