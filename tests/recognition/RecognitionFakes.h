#pragma once

#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/recognition/LocalTextRecognition.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelorin::test {

// One page of a fake document: the text it carries and what recognising its image finds.
struct FakePage {
    std::string text;
    std::vector<RecognizedLine> found;
    std::optional<std::string> renderFailure;    // the renderer's sentence when rendering fails
    std::optional<std::string> recognizeFailure; // the recognizer's sentence when it fails
    std::chrono::milliseconds recognizing{0};    // how long recognising it takes
};

// A page that carries `text`, and whose image shows the lines `found`.
inline FakePage fakePage(std::string text, std::vector<RecognizedLine> found = {}) {
    FakePage page;
    page.text = std::move(text);
    page.found = std::move(found);
    return page;
}

// A document for fake page sources and recognizers, with what the run did to it.
struct FakeDocument {
    std::vector<FakePage> pages;
    // Called while a page (0-based) is being recognised.
    std::function<void(std::size_t)> whileRecognizing;

    std::atomic<int> sourcesOpened{0};
    std::atomic<int> recognizersMade{0};
    std::atomic<int> rendered{0};
    std::atomic<int> recognizing{0};
    std::atomic<int> mostRecognizingAtOnce{0};

    // The bitmaps are 200 by 100 pixels; their first byte names the page.
    static constexpr int width = 200;
    static constexpr int height = 100;
};

class FakePageSource final : public RecognitionPageSource {
public:
    explicit FakePageSource(FakeDocument& document) : document_(document) {
        ++document_.sourcesOpened;
    }
    std::size_t pageCount() override { return document_.pages.size(); }
    std::string text(std::size_t pageIndex) override { return document_.pages.at(pageIndex).text; }
    RecognitionImage image(std::size_t pageIndex) override {
        const auto& page = document_.pages.at(pageIndex);
        if (page.renderFailure) {
            throw LocalError(*page.renderFailure);
        }
        ++document_.rendered;
        PageBitmap bitmap{FakeDocument::width, FakeDocument::height, {}};
        for (std::size_t rest = pageIndex; bitmap.rgba.size() < 4; rest /= 256) {
            bitmap.rgba.push_back(static_cast<std::uint8_t>(rest % 256));
        }
        return {std::move(bitmap), 200};
    }

private:
    FakeDocument& document_;
};

class FakeRecognizer final : public TextRecognizer {
public:
    explicit FakeRecognizer(FakeDocument& document) : document_(document) {
        ++document_.recognizersMade;
    }
    std::vector<RecognizedLine> read(const RecognitionImage& image,
                                     const CancellationFlag& cancellation) override {
        std::size_t index = 0;
        for (std::size_t i = 4; i-- > 0;) {
            index = index * 256 + image.bitmap.rgba.at(i);
        }
        const int now = ++document_.recognizing;
        for (int most = document_.mostRecognizingAtOnce;
             most < now && !document_.mostRecognizingAtOnce.compare_exchange_weak(most, now);) {
        }
        const auto& page = document_.pages.at(index);
        if (document_.whileRecognizing) {
            document_.whileRecognizing(index);
        }
        // Recognising takes its time unless the run is cancelled first.
        const auto end = std::chrono::steady_clock::now() + page.recognizing;
        while (std::chrono::steady_clock::now() < end && !cancellation.isCancelled()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        --document_.recognizing;
        cancellation.check();
        if (page.recognizeFailure) {
            throw LocalError(*page.recognizeFailure);
        }
        return page.found;
    }

private:
    FakeDocument& document_;
};

inline RecognitionServices fakeServices(FakeDocument& document, std::size_t threads,
                                        const Clock& clock = SystemClock::shared()) {
    return {[&document] { return std::make_unique<FakePageSource>(document); },
            [&document] { return std::make_unique<FakeRecognizer>(document); }, threads, &clock};
}

} // namespace pelorin::test
