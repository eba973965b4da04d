#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One recognised line. The box is a fraction of the displayed page (after rotation), origin at its
// bottom-left corner, x to the right and y upward.
struct OCRLine {
    Uuid id;
    std::string text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    float confidence = 0;
    bool reviewed = false;

    // A new line with a new random identity, not yet reviewed. A box or confidence that is not a
    // finite number is refused (LocalError), as a project file cannot hold it.
    static OCRLine make(std::string text, double x, double y, double width, double height,
                        float confidence);
    // Refuses (LocalError, the sentence `make` gives) a line whose box or confidence is not a
    // finite number.
    static void requireFinite(const OCRLine& line);

    static OCRLine fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    // The text compares by canonical equivalence, everything else exactly.
    friend bool operator==(const OCRLine&, const OCRLine&);
};

// The text of one page: extracted from the PDF, or recognised with its lines.
struct TranscriptPage {
    static constexpr const char* extractedMethod = "PDF text extraction";
    static constexpr const char* recognisedMethod = "Tesseract on-device OCR";
    // The line-box convention of OCRLine; present whenever a page has lines.
    static constexpr std::int64_t currentPositionVersion = 1;

    std::int64_t page = 0; // 1-based physical page number and the page's identity
    std::string text;
    std::string method;
    std::optional<float> minimumConfidence;
    std::optional<std::vector<OCRLine>> lines;
    std::optional<std::int64_t> positionVersion;

    // A new page; given lines (even none) mark it with the current position version.
    static TranscriptPage make(std::int64_t page, std::string text, std::string method,
                               std::optional<float> minimumConfidence,
                               std::optional<std::vector<OCRLine>> lines);

    std::int64_t id() const { return page; }

    static TranscriptPage fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

// The text of every page of one exact PDF.
struct LocalTranscript {
    std::string sourceSHA256;
    Date createdAt;
    std::vector<TranscriptPage> pages;

    static LocalTranscript make(std::string sourceSHA256, std::vector<TranscriptPage> pages,
                                const Clock& clock = SystemClock::shared());

    static LocalTranscript fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
