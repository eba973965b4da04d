#pragma once

#include "core/base/LocalError.h"
#include "core/recognition/LocalImageAnalysis.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelorin::test {

// Raster pixel (x, y) of page p is red x, green y (each modulo 256), blue p, so a cut-out
// shows where it came from.
inline std::uint8_t rasterRed(int x) {
    return static_cast<std::uint8_t>(x % 256);
}

// A document whose pages are all `width` by `height` pixel rasters, with what a run did to it.
struct FakeRasters {
    std::size_t pages = 2;
    int width = 1000;
    int height = 500;
    int pixelsPerInch = 216;

    int opened = 0;
    std::vector<std::size_t> rendered; // page indices in the order rendered
};

class FakeRasterPages final : public RecognitionPageSource {
public:
    explicit FakeRasterPages(FakeRasters& rasters) : rasters_(rasters) { ++rasters_.opened; }
    std::size_t pageCount() override { return rasters_.pages; }
    std::string text(std::size_t /*pageIndex*/) override { return {}; }
    RecognitionImage image(std::size_t pageIndex) override {
        rasters_.rendered.push_back(pageIndex);
        PageBitmap bitmap{rasters_.width, rasters_.height, {}};
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                bitmap.rgba.insert(bitmap.rgba.end(), {rasterRed(x), rasterRed(y),
                                                       static_cast<std::uint8_t>(pageIndex), 255});
            }
        }
        return {std::move(bitmap), rasters_.pixelsPerInch};
    }

private:
    FakeRasters& rasters_;
};

// What the fake recognizer answers for one image: lines, or a failure sentence.
using ScriptedReading = std::variant<std::vector<RecognizedLine>, std::string>;

// Answers each image with the next scripted reading (no lines once the script is used up), and
// keeps the images it was given.
struct RecognizerScript {
    std::deque<ScriptedReading> readings;
    std::vector<RecognitionImage> images;
};

class ScriptedRecognizer final : public TextRecognizer {
public:
    explicit ScriptedRecognizer(RecognizerScript& script) : script_(script) {}
    std::vector<RecognizedLine> read(const RecognitionImage& image,
                                     const CancellationFlag& /*cancellation*/) override {
        script_.images.push_back(image);
        if (script_.readings.empty()) {
            return {};
        }
        auto next = std::move(script_.readings.front());
        script_.readings.pop_front();
        if (const auto* failure = std::get_if<std::string>(&next)) {
            throw LocalError(*failure);
        }
        return std::get<std::vector<RecognizedLine>>(std::move(next));
    }

private:
    RecognizerScript& script_;
};

// What the fake classifier answers: the same labels for every image, after failing as often as
// told; and the images it was given.
struct ClassifierScript {
    std::vector<ImageLabel> labels;
    int failures = 0;
    std::vector<PageBitmap> images;
};

class FakeClassifier final : public ImageClassifier {
public:
    explicit FakeClassifier(ClassifierScript& script) : script_(script) {}
    std::vector<ImageLabel> classify(const PageBitmap& image) override {
        script_.images.push_back(image);
        if (script_.failures > 0) {
            --script_.failures;
            throw LocalError("The classifier failed.");
        }
        return script_.labels;
    }

private:
    ClassifierScript& script_;
};

// Records each pause instead of taking it.
class RecordingSleeper final : public Sleeper {
public:
    void sleep(std::chrono::milliseconds duration) const override { pauses.push_back(duration); }
    mutable std::vector<std::chrono::milliseconds> pauses;
};

// A recognized line as the engine reports it: text with its line feed, confidence 0 to 100.
inline RecognizedLine engineLine(std::string text, float confidence) {
    return {std::move(text), confidence, 0, 0, 1, 1};
}

// Fake pages, recognizer and classifier for one run, with what the run did to them.
struct FakeImageReading {
    FakeRasters rasters;
    RecognizerScript recognizer;
    ClassifierScript classifier;
    RecordingSleeper sleeper;

    ImageAnalysisServices services() {
        return {[this](SharedBytes) { return std::make_unique<FakeRasterPages>(rasters); },
                [this] { return std::make_unique<ScriptedRecognizer>(recognizer); },
                [this] { return std::make_unique<FakeClassifier>(classifier); }, &sleeper};
    }

    std::vector<ImageAnalysis> run(
        const std::vector<ImageRegion>& regions, bool classify = false,
        const LocalImageAnalysis::Check& check = [] {},
        const LocalImageAnalysis::Progress& progress = {}) {
        return LocalImageAnalysis::analyze(services(), {}, regions, classify, check, progress);
    }
};

} // namespace pelorin::test
