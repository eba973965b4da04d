#include "core/recognition/LocalImageAnalysis.h"

#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/recognition/PDFPageSource.h"
#include "core/recognition/RecognisedPage.h"
#include "core/recognition/TesseractRecognizer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pelorin {

namespace {

// One try at reading an image: its labels above the threshold, at most maxLabels, in the
// classifier's order, and its first maxLines lines that hold text, in the recognizer's order.
ImageAnalysis readImageOnce(const RecognitionImage& image, const RecognitionImage& forText,
                            const std::string& regionID, bool classify,
                            const ImageReaders& readers) {
    ImageAnalysis analysis{regionID, {}, {}};
    if (classify) {
        for (auto& label : readers.classifier.classify(image.bitmap)) {
            if (analysis.labels.size() == LocalImageAnalysis::maxLabels) {
                break;
            }
            if (label.confidence > LocalImageAnalysis::labelThreshold) {
                analysis.labels.push_back(std::move(label));
            }
        }
    }
    // The run stops between images, never inside one: the image being read is finished.
    const CancellationFlag finishing;
    const auto found = readers.recognizer.read(forText, finishing);
    const std::size_t kept = std::min(found.size(), LocalImageAnalysis::maxLines);
    for (std::size_t index = 0; index < kept; ++index) {
        auto text = RecognisedPage::text(found[index]);
        if (!text) {
            continue;
        }
        // The engine ends the last line of a paragraph with a second line feed; an image's line
        // keeps none, as its text is joined into descriptions.
        while (text->ends_with('\n')) {
            text->pop_back();
        }
        analysis.lines.push_back({std::move(*text), RecognisedPage::confidence(found[index])});
    }
    return analysis;
}

} // namespace

ImageAnalysis LocalImageAnalysis::analyze(const RecognitionImage& image,
                                          const std::string& regionID, bool classify,
                                          const ImageReaders& readers) {
    const auto forText = forRecognition(image);
    for (int attempt = 1;; ++attempt) {
        try {
            return readImageOnce(image, forText, regionID, classify, readers);
        } catch (const LocalError&) {
            if (attempt == attempts) {
                throw;
            }
        }
        readers.sleeper.sleep(retryPause);
    }
}

std::vector<ImageAnalysis> LocalImageAnalysis::analyze(ByteView pdf,
                                                       const std::vector<ImageRegion>& regions,
                                                       bool classify, const Check& check,
                                                       const Progress& progress) {
    const auto languages = TesseractRecognizer::configuredLanguages();
    const ImageAnalysisServices services{
        [](SharedBytes bytes) {
            return std::make_unique<PDFPageSource>(std::move(bytes), unopenable);
        },
        [languages] { return std::make_unique<TesseractRecognizer>(languages); },
        [] { return std::make_unique<NullImageClassifier>(); }};
    return analyze(services, pdf, regions, classify, check, progress);
}

std::vector<ImageAnalysis> LocalImageAnalysis::analyze(const ImageAnalysisServices& services,
                                                       ByteView pdf,
                                                       const std::vector<ImageRegion>& regions,
                                                       bool classify, const Check& check,
                                                       const Progress& progress) {
    if (regions.size() > maxRegions) {
        throw LocalError(tooManyRegions);
    }
    // The caller keeps the bytes for the whole run.
    const auto pages = services.openPages(SharedBytes(nullptr, pdf));
    if (regions.empty()) {
        return {};
    }
    const auto pageCount = pages->pageCount();
    std::unique_ptr<TextRecognizer> recognizer;
    std::unique_ptr<ImageClassifier> classifier;
    // The raster of the page of the region before, kept for the next region on the same page.
    std::optional<std::size_t> rasterPage;
    RecognitionImage raster;

    std::vector<ImageAnalysis> analyses;
    analyses.reserve(regions.size());
    const auto count = static_cast<int>(regions.size());
    for (int number = 1; number <= count; ++number) {
        if (check) {
            check();
        }
        if (progress) {
            progress(number, count);
        }
        const auto& region = regions[static_cast<std::size_t>(number - 1)];
        if (region.page < 1 || static_cast<std::uint64_t>(region.page) > pageCount) {
            throw LocalError(missingPage);
        }
        const auto pageIndex = static_cast<std::size_t>(region.page - 1);
        checkPosition(region);
        if (rasterPage != pageIndex) {
            rasterPage.reset();
            raster = {}; // the page before is released before the next is rendered
            raster = pages->image(pageIndex);
            rasterPage = pageIndex;
        }
        const auto cut = crop(raster, region);
        if (!recognizer) {
            recognizer = services.makeRecognizer();
            classifier = services.makeClassifier();
        }
        analyses.push_back(
            analyze(cut, region.id, classify, {*recognizer, *classifier, *services.sleeper}));
    }
    return analyses;
}

} // namespace pelorin
