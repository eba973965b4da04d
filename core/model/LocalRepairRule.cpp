#include "core/model/LocalRepairRule.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <string_view>

namespace pelorin {

namespace {

constexpr const char* templateSentence =
    "Use a template name and a language code such as en-GB, or leave language empty to "
    "preserve it.";
constexpr std::size_t nameLimit = 120;
constexpr std::size_t titleLimit = 1000;

// The file's name without folders and without its extension: "Annual report" for
// "/tmp/Annual report.pdf", the whole name when it has no dot.
std::string baseName(std::string_view filename) {
    const std::string_view component = filename.substr(filename.rfind('/') + 1);
    return std::string(component.substr(0, component.rfind('.')));
}

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

} // namespace

LocalRepairRule LocalRepairRule::make(std::string name, std::string language,
                                      bool displayExistingTitle, bool identifyPDFUA,
                                      std::optional<std::string> titlePattern,
                                      std::optional<bool> fixContrast,
                                      std::optional<bool> recognizeScans) {
    return {Uuid::random(),       std::move(name), std::move(language),
            displayExistingTitle, identifyPDFUA,   std::move(titlePattern),
            fixContrast,          recognizeScans,  std::nullopt};
}

void LocalRepairRule::checkName() const {
    if (Text::trim(name).empty() || Text::graphemeCount(name) > nameLimit)
        throw LocalError(templateSentence);
}

PDFEdits LocalRepairRule::edits(const PDFInspection& inspection,
                                const std::string& filename) const {
    checkName();
    PDFEdits draft;
    if (!language.empty()) {
        if (!Text::isLanguageTag(language))
            throw LocalError(templateSentence);
        draft.language = language;
    }
    if (displayExistingTitle) {
        if (Text::trim(inspection.title).empty()) {
            throw LocalError(
                "This PDF needs a meaningful title before the display-title rule can be applied.");
        }
        draft.title = inspection.title;
    }
    if (titlePattern) {
        const std::string pattern = Text::trim(*titlePattern);
        if (!pattern.empty())
            draft.title = title(pattern, filename, inspection.title);
    }
    if (identifyPDFUA)
        draft.pdfuaPart = inspection.pdfVersion.starts_with("2.") ? 2 : 1;
    return draft;
}

std::string LocalRepairRule::title(const std::string& pattern, const std::string& filename,
                                   const std::string& existing) {
    const std::string base = baseName(filename);
    const std::string existingTitle = Text::trim(existing);
    if (pattern.find("{title}") != std::string::npos && existingTitle.empty()) {
        throw LocalError("The title pattern uses this PDF's title, but it has none.");
    }
    std::string result = pattern;
    replaceAll(result, "{filename}", base);
    replaceAll(result, "{title}", existingTitle);
    result = Text::trim(result);
    if (result.empty() || Text::graphemeCount(result) > titleLimit) {
        throw LocalError("The title pattern must produce 1 to 1,000 characters.");
    }
    return result;
}

LocalRepairRule LocalRepairRule::fromJson(const json::ObjectReader& reader) {
    return {reader.required<Uuid>("id"),
            reader.required<std::string>("name"),
            reader.required<std::string>("language"),
            reader.required<bool>("displayExistingTitle"),
            reader.required<bool>("identifyPDFUA"),
            reader.optional<std::string>("titlePattern"),
            reader.optional<bool>("fixContrast"),
            reader.optional<bool>("recognizeScans"),
            reader.optional<bool>("proposeTags")};
}

json::OrderedValue LocalRepairRule::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("language", language)
        .add("displayExistingTitle", displayExistingTitle)
        .add("identifyPDFUA", identifyPDFUA)
        .add("titlePattern", titlePattern)
        .add("fixContrast", fixContrast)
        .add("recognizeScans", recognizeScans)
        .add("proposeTags", proposeTags)
        .take();
}

} // namespace pelorin
