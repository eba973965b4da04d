#pragma once

#include "core/recognition/TextRecognizer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace pelorin {

// Text recognition with Tesseract: the LSTM engine only, its dictionaries off (no language
// correction) and automatic page segmentation. One engine per thread; its own OpenMP threads
// are turned off, since a run works on several pages at once.
class TesseractRecognizer final : public TextRecognizer {
public:
    // Starts an engine with the first of `languages` (Tesseract names joined by "+") whose data
    // is installed, from `dataFolder` or else Tesseract's own folder. Throws LocalError when
    // none can be loaded.
    explicit TesseractRecognizer(const std::vector<std::string>& languages,
                                 const std::optional<std::filesystem::path>& dataFolder = {});
    ~TesseractRecognizer() override;
    TesseractRecognizer(const TesseractRecognizer&) = delete;
    TesseractRecognizer& operator=(const TesseractRecognizer&) = delete;

    // The image's text lines in Tesseract's reading order, the engine cleared afterwards.
    // Tesseract's progress monitor asks `cancellation` between words, so a cancelled page ends
    // within moments (CancellationError). Throws LocalError when Tesseract fails on the image.
    std::vector<RecognizedLine> read(const RecognitionImage& image,
                                     const CancellationFlag& cancellation) override;

    // The languages to try for a setting (such as "deu+eng", from PELORIN_OCR_LANGUAGES): the
    // setting when it is a list of language names (letters, digits and underscores), then
    // "eng"; only "eng" without a setting or for any other one.
    static std::vector<std::string> languageChoices(const char* setting);
    // The choices for this computer's setting, PELORIN_OCR_LANGUAGES.
    static std::vector<std::string> configuredLanguages();

    static constexpr const char* unavailable =
        "On-device text recognition is unavailable because its language data is missing. Your "
        "saved work is intact.";
    static constexpr const char* unreadable =
        "On-device text recognition could not read a page. Your saved work is intact.";

private:
    std::unique_ptr<tesseract::TessBaseAPI> engine_;
};

} // namespace pelorin
