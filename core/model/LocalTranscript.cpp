#include "core/model/LocalTranscript.h"

#include "core/base/Finite.h"
#include "core/base/LocalError.h"
#include "core/base/TextEquality.h"

namespace pelorin {

OCRLine OCRLine::make(std::string text, double x, double y, double width, double height,
                      float confidence) {
    OCRLine line{Uuid::random(), std::move(text), x, y, width, height, confidence, false};
    requireFinite(line);
    return line;
}

void OCRLine::requireFinite(const OCRLine& line) {
    if (!allFinite({line.x, line.y, line.width, line.height, static_cast<double>(line.confidence)}))
        throw LocalError("The recognised line's box and confidence must be finite numbers.");
}

OCRLine OCRLine::fromJson(const json::ObjectReader& reader) {
    return {reader.required<Uuid>("id"),          reader.required<std::string>("text"),
            reader.required<double>("x"),         reader.required<double>("y"),
            reader.required<double>("width"),     reader.required<double>("height"),
            reader.required<float>("confidence"), reader.required<bool>("reviewed")};
}

json::OrderedValue OCRLine::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("text", text)
        .add("x", x)
        .add("y", y)
        .add("width", width)
        .add("height", height)
        .add("confidence", confidence)
        .add("reviewed", reviewed)
        .take();
}

bool operator==(const OCRLine& a, const OCRLine& b) {
    return a.id == b.id && TextEquality::equal(a.text, b.text) && a.x == b.x && a.y == b.y &&
           a.width == b.width && a.height == b.height && a.confidence == b.confidence &&
           a.reviewed == b.reviewed;
}

TranscriptPage TranscriptPage::make(std::int64_t page, std::string text, std::string method,
                                    std::optional<float> minimumConfidence,
                                    std::optional<std::vector<OCRLine>> lines) {
    TranscriptPage result{
        page,        std::move(text), std::move(method), minimumConfidence, std::move(lines),
        std::nullopt};
    if (result.lines)
        result.positionVersion = currentPositionVersion;
    return result;
}

TranscriptPage TranscriptPage::fromJson(const json::ObjectReader& reader) {
    TranscriptPage page;
    page.lines = reader.optional<std::vector<OCRLine>>("lines");
    page.positionVersion = reader.optional<std::int64_t>("positionVersion");
    page.page = reader.required<std::int64_t>("page");
    page.text = reader.required<std::string>("text");
    page.method = reader.required<std::string>("method");
    page.minimumConfidence = reader.optional<float>("minimumConfidence");
    return page;
}

json::OrderedValue TranscriptPage::toJson() const {
    return json::ObjectWriter()
        .add("lines", lines)
        .add("positionVersion", positionVersion)
        .add("page", page)
        .add("text", text)
        .add("method", method)
        .add("minimumConfidence", minimumConfidence)
        .take();
}

LocalTranscript LocalTranscript::make(std::string sourceSHA256, std::vector<TranscriptPage> pages,
                                      const Clock& clock) {
    return {std::move(sourceSHA256), clock.now(), std::move(pages)};
}

LocalTranscript LocalTranscript::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("sourceSHA256"), reader.required<Date>("createdAt"),
            reader.required<std::vector<TranscriptPage>>("pages")};
}

json::OrderedValue LocalTranscript::toJson() const {
    return json::ObjectWriter()
        .add("sourceSHA256", sourceSHA256)
        .add("createdAt", createdAt)
        .add("pages", pages)
        .take();
}

} // namespace pelorin
