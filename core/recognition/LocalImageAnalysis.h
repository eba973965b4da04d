#pragma once

#include "core/base/Bytes.h"
#include "core/model/ImageRegion.h"
#include "core/recognition/ImageAnalysis.h"
#include "core/recognition/ImageClassifier.h"
#include "core/recognition/RecognitionPageSource.h"
#include "core/recognition/Sleeper.h"
#include "core/recognition/TextRecognizer.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelorin {

// What an image review run reads pages with and reads images with.
struct ImageAnalysisServices {
    // Opens the document's pages; throws LocalError (LocalImageAnalysis::unopenable) when the
    // bytes do not open as a PDF. Called once per run, on the calling thread.
    std::function<std::unique_ptr<RecognitionPageSource>(SharedBytes)> openPages;
    // The text recognizer of a run; throws LocalError when the engine is unavailable. Made when
    // the first image is read.
    std::function<std::unique_ptr<TextRecognizer>()> makeRecognizer;
    // The classifier of a run, made with the recognizer.
    std::function<std::unique_ptr<ImageClassifier>()> makeClassifier;
    const Sleeper* sleeper = &ThreadSleeper::shared();
};

// What one image is read with.
struct ImageReaders {
    TextRecognizer& recognizer;
    ImageClassifier& classifier;
    const Sleeper& sleeper;
};

// Reads the images the engine found on a document's pages, on this computer: each image region
// is cut out of a raster of its displayed page and its text recognised and, when asked, its
// content classified. Nothing is stored and the document is not changed; the results feed
// description drafts and the image review. Synchronous: call it off the GUI thread.
class LocalImageAnalysis {
public:
    // Called before each region; throws to stop the run (the caller's cancellation test).
    using Check = std::function<void()>;
    // Called with (the region about to be read, counted from 1; the number of regions). An
    // empty Progress reports nothing.
    using Progress = std::function<void(int region, int count)>;

    // Work and result bounds: regions in one run, labels and lines in one analysis.
    static constexpr std::size_t maxRegions = 1'000;
    static constexpr std::size_t maxLabels = 10;
    static constexpr std::size_t maxLines = 500;
    // Labels at or below this confidence are left out.
    static constexpr float labelThreshold = 0.1F;
    // Reading one image is tried this often, with this pause after each failed try.
    static constexpr int attempts = 3;
    static constexpr std::chrono::milliseconds retryPause{500};

    // Cut-outs whose shorter side has fewer pixels than this are enlarged (by whole pixels, at
    // most maxEnlargement times) and given a white margin before text recognition: the engine
    // finds text lines poorly in tiny images and misses glyphs that touch the image's edge.
    static constexpr int smallSide = 100;
    static constexpr int maxEnlargement = 4;
    static constexpr int smallMargin = 10;

    static constexpr const char* tooManyRegions =
        "This document has too many images to review in one run.";
    static constexpr const char* unopenable = "The PDF could not be opened for image review.";
    static constexpr const char* missingPage = "An image's page could not be found.";
    static constexpr const char* invalidPosition = "An image has an invalid position on its page.";
    static constexpr const char* outsidePage = "An image lies outside its visible page.";

    // Throws LocalError (invalidPosition) unless the region has exactly four finite bounds and
    // exactly two page sizes, both above 0.
    static void checkPosition(const ImageRegion& region);

    // The region's pixels cut out of `page`, the raster of its displayed page. The region's
    // bounds (points, origin at the displayed page's bottom-left corner) are scaled by the
    // raster's size over the region's page size, rounded outward to whole pixels and clipped to
    // the raster. Throws LocalError: invalidPosition (checkPosition), outsidePage when less than
    // one pixel across or down remains.
    static RecognitionImage crop(const RecognitionImage& page, const ImageRegion& region);

    // The image as text recognition is given it: unchanged, or for a small cut-out enlarged
    // and set in a white margin (smallSide), its resolution raised by the enlargement.
    static RecognitionImage forRecognition(const RecognitionImage& image);

    // The text lines (and with `classify` the labels) of one image, for region `regionID`.
    // Up to `attempts` tries, pausing `retryPause` through the sleeper after each failed one;
    // the last failure (the recognizer's or classifier's LocalError) is thrown.
    static ImageAnalysis analyze(const RecognitionImage& image, const std::string& regionID,
                                 bool classify, const ImageReaders& readers);

    // One analysis per region, in the regions' order, over the PDF's real pages, Tesseract and
    // this computer's classifier (NullImageClassifier).
    static std::vector<ImageAnalysis> analyze(ByteView pdf, const std::vector<ImageRegion>& regions,
                                              bool classify, const Check& check,
                                              const Progress& progress);

    // The same over the given services. In order: more than maxRegions regions are refused
    // (tooManyRegions) before the PDF is opened; the PDF is opened even for no regions; then
    // for each region `check` and `progress` are called, its page looked up (missingPage), its
    // position checked, its page rendered (a page is rendered once for consecutive regions on
    // it) and its cut-out analysed. Any failure, and anything `check` throws, ends the run
    // with no result.
    static std::vector<ImageAnalysis> analyze(const ImageAnalysisServices& services, ByteView pdf,
                                              const std::vector<ImageRegion>& regions,
                                              bool classify, const Check& check,
                                              const Progress& progress);
};

} // namespace pelorin
