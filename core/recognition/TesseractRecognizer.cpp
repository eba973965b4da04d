/*
 * Runs Tesseract on one page bitmap at a time and returns its text lines with pixel boxes and
 * confidences. The constructor tries language choices in order until an engine starts, and that
 * engine is kept for every later page. Each read hands over the bitmap, recognises it under a
 * cancellation monitor, copies the lines out and then clears the page. Because the engine holds
 * the current page as state, reads on one object must not overlap.
 */
#include "core/recognition/TesseractRecognizer.h"

#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pelorin {

namespace {

// Tesseract's word lists, read only when an engine starts: all off, so that recognition
// reports what the page shows rather than what a dictionary prefers.
const std::vector<std::string> dictionaryOff = {"load_system_dawg",  "load_freq_dawg",
                                                "load_unambig_dawg", "load_punc_dawg",
                                                "load_number_dawg",  "load_bigram_dawg"};

// Accepts names joined by single plus signs. nameLength counts the characters since the last plus,
// so "deu+eng" passes, while "", "+eng", "deu++eng" and "deu+" fail for an empty name. Path
// characters such as "/" and "." are refused as well.
bool isLanguageList(std::string_view setting) {
    const auto isNameCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    std::size_t nameLength = 0;
    for (char c : setting) {
        if (c == '+' && nameLength > 0) {
            nameLength = 0;
        } else if (isNameCharacter(c)) {
            ++nameLength;
        } else {
            return false;
        }
    }
    return nameLength > 0;
}

std::unique_ptr<tesseract::TessBaseAPI> started(const std::vector<std::string>& languages,
                                                const std::optional<std::filesystem::path>& data) {
    // Pages run on threads of their own; Tesseract's OpenMP teams on top of them would only
    // compete for the same cores.
    omp_set_max_active_levels(0);
    // Tesseract pairs names with values by position, so there must be exactly one "0" for each
    // name.
    const std::vector<std::string> off(dictionaryOff.size(), "0");
    const auto folder = data ? data->string() : std::string();
    for (const auto& language : languages) {
        // Each attempt gets a fresh engine, and a failed one is destroyed before the next language
        // is tried. Init returns 0 on success.
        auto engine = std::make_unique<tesseract::TessBaseAPI>();
        if (engine->Init(data ? folder.c_str() : nullptr, language.c_str(),
                         tesseract::OEM_LSTM_ONLY, nullptr, 0, &dictionaryOff, &off, false) == 0) {
            engine->SetPageSegMode(tesseract::PSM_AUTO);
            return engine;
        }
    }
    throw LocalError(TesseractRecognizer::unavailable);
}

// What Tesseract's progress monitor asks between words: whether the run was cancelled.
struct CancelWatch {
    const CancellationFlag& flag;

    // Static because Tesseract takes a plain function pointer; the watch comes back through the
    // untyped argument.
    static bool cancelled(void* watch, int /*words*/) {
        return static_cast<const CancelWatch*>(watch)->flag.isCancelled();
    }
};

// Clears the engine's page when a page is done, however it ends.
struct PageClearing {
    tesseract::TessBaseAPI& engine;
    ~PageClearing() { engine.Clear(); }
};

std::optional<RecognizedLine> lineAt(tesseract::ResultIterator& at) {
    // Tesseract allocates this text with new[] and leaves it to the caller to free, hence the
    // array form of unique_ptr.
    const std::unique_ptr<char[]> text(at.GetUTF8Text(tesseract::RIL_TEXTLINE));
    RecognizedLine line;
    if (!text || !at.BoundingBox(tesseract::RIL_TEXTLINE, &line.left, &line.top, &line.right,
                                 &line.bottom)) {
        return std::nullopt;
    }
    line.text = text.get();
    line.confidence = at.Confidence(tesseract::RIL_TEXTLINE);
    return line;
}

} // namespace

TesseractRecognizer::TesseractRecognizer(const std::vector<std::string>& languages,
                                         const std::optional<std::filesystem::path>& dataFolder)
    : engine_(started(languages, dataFolder)) {}

TesseractRecognizer::~TesseractRecognizer() = default;

std::vector<RecognizedLine> TesseractRecognizer::read(const RecognitionImage& image,
                                                      const CancellationFlag& cancellation) {
    const auto& bitmap = image.bitmap;
    // Tesseract gets a bare pointer and must find 4 bytes for each pixel: 100 by 50 pixels need
    // exactly 20,000. Widening before multiplying keeps a large bitmap from overflowing int.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() !=
            4 * static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
        throw LocalError(unreadable);
    }
    // Declared before the result iterator, so the iterator is destroyed first and the page it
    // points into is cleared after it.
    const PageClearing clearing{*engine_};
    engine_->SetImage(bitmap.rgba.data(), bitmap.width, bitmap.height, 4, 4 * bitmap.width);
    // Must follow SetImage, as the resolution applies to the image already set.
    engine_->SetSourceResolution(image.pixelsPerInch);
    CancelWatch watch{cancellation};
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &CancelWatch::cancelled;
    monitor.cancel_this = &watch;
    const int status = engine_->Recognize(&monitor);
    // Checked before the status, so that a cancelled page is reported as cancelled and not as
    // unreadable.
    cancellation.check();
    if (status != 0) {
        throw LocalError(unreadable);
    }
    std::vector<RecognizedLine> lines;
    const std::unique_ptr<tesseract::ResultIterator> at(engine_->GetIterator());
    if (at) {
        // The iterator already stands on the first line, so it is read before moving on. Lines
        // lacking a text or a box are skipped.
        do {
            if (auto line = lineAt(*at)) {
                lines.push_back(std::move(*line));
            }
        } while (at->Next(tesseract::RIL_TEXTLINE));
    }
    return lines;
}

std::vector<std::string> TesseractRecognizer::languageChoices(const char* setting) {
    // The null test comes first because the later ones read the string. "deu+eng" gives that list
    // and then "eng", while "eng" itself is not tried twice.
    if (setting == nullptr || !isLanguageList(setting) || std::string_view(setting) == "eng") {
        return {"eng"};
    }
    return {setting, "eng"};
}

std::vector<std::string> TesseractRecognizer::configuredLanguages() {
    return languageChoices(std::getenv("PELORIN_OCR_LANGUAGES"));
}

} // namespace pelorin
