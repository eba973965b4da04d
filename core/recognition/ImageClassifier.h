#pragma once

#include "core/pdf/PageRenderer.h"
#include "core/recognition/ImageAnalysis.h"

#include <vector>

namespace pelorin {

// Names what an image shows, each name with the classifier's confidence from 0 to 1.
class ImageClassifier {
public:
    virtual ~ImageClassifier() = default;

    // The labels of the image in the classifier's own order. Throws LocalError when the
    // classifier fails on the image.
    virtual std::vector<ImageLabel> classify(const PageBitmap& image) = 0;
};

// The classifier of this computer: none. Labels become claims in drafted descriptions, so a
// classifier that guesses would put false statements into a document's alternative text; with
// no labels, drafts rest on the image's recognised text and the text near it.
class NullImageClassifier final : public ImageClassifier {
public:
    std::vector<ImageLabel> classify(const PageBitmap& /*image*/) override { return {}; }
};

} // namespace pelorin
