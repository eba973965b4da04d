#include "Pelorin/model/panels/StructurePreviewPresentation.h"

#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <algorithm>

namespace pelorin::StructurePreviewPresentation {

namespace {

constexpr const char* separator = " \u00B7 ";

std::string orNoneSet(const std::string& value) {
    return value.empty() ? std::string("none set") : value;
}

} // namespace

std::string summary(const std::optional<LocalProject>& project,
                    const std::vector<StructurePreviewRow>& rows) {
    if (!project)
        return {};
    const PDFEdits& edits = project->edits;
    const std::string& title = edits.title ? *edits.title : project->inspection->title;
    const std::string& language = edits.language ? *edits.language : project->inspection->language;
    const auto toCheck =
        std::count_if(rows.begin(), rows.end(),
                      [](const StructurePreviewRow& row) { return !row.warnings.empty(); });
    return "Title: " + orNoneSet(title) + separator + "Language: " + orNoneSet(language) +
           separator + Text::counted(rows.size(), "item", "items") + separator +
           std::to_string(toCheck) + " to check";
}

std::string listName(std::size_t count) {
    return "Structure preview, " + Text::counted(count, "item", "items");
}

std::string detailLine(const StructurePreviewRow& row) {
    std::string line;
    for (const std::string& detail : row.details) {
        if (!line.empty())
            line += separator;
        line += detail;
    }
    return line;
}

std::string warningLine(const std::string& warning) {
    return "Check: " + warning;
}

std::string pageText(const StructurePreviewRow& row) {
    return row.page ? "Page " + std::to_string(*row.page) : std::string();
}

std::string spoken(const StructurePreviewRow& row) {
    std::string text = row.announcement();
    const auto add = [&](const std::string& part) {
        if (part.empty())
            return;
        if (!text.empty())
            text += ", ";
        text += part;
    };
    for (const std::string& warning : row.warnings)
        add(warningLine(warning));
    add(pageText(row));
    return text;
}

} // namespace pelorin::StructurePreviewPresentation
