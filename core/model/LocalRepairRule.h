#pragma once

#include "core/base/Uuid.h"
#include "core/json/Json.h"
#include "core/model/PDFEdits.h"

#include <optional>
#include <string>

namespace pelorin {

struct PDFInspection;

// One saved, reusable rule for batch remediation: document-level repairs (language, title,
// display of the title, PDF/UA identification) and switches for the further batch steps.
struct LocalRepairRule {
    Uuid id;
    std::string name;
    std::string language; // empty: leave the document's language as it is
    bool displayExistingTitle = false;
    bool identifyPDFUA = false;
    std::optional<std::string> titlePattern; // with the placeholders {filename} and {title}
    std::optional<bool> fixContrast;
    std::optional<bool> recognizeScans;
    std::optional<bool> proposeTags;

    // A new rule with a new identity; `proposeTags` starts absent.
    static LocalRepairRule make(std::string name, std::string language, bool displayExistingTitle,
                                bool identifyPDFUA, std::optional<std::string> titlePattern,
                                std::optional<bool> fixContrast,
                                std::optional<bool> recognizeScans);

    // Fails with LocalError when the name is empty or longer than 120 characters: the bound a rule
    // is held to both when it is saved and when it runs.
    void checkName() const;

    // The edit draft this rule makes for one PDF, or a LocalError when the rule or the PDF does
    // not allow it.
    PDFEdits edits(const PDFInspection& inspection, const std::string& filename) const;

    // Expands a title pattern for one file: {filename} is the file's base name, {title} the
    // PDF's existing title.
    static std::string title(const std::string& pattern, const std::string& filename,
                             const std::string& existing);

    static LocalRepairRule fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    friend bool operator==(const LocalRepairRule&, const LocalRepairRule&) = default;
};

} // namespace pelorin
