#pragma once

// Projects for the comparison sheet: a checked output with the appearance comparison its
// validation recorded.

#include "core/evidence/AppearanceComparison.h"
#include "tests/storage/ProjectFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

// A project of `pages` pages whose original and checked output are `original` and `output`; the
// output's evidence records `comparison` (none: evidence without an appearance comparison).
inline LocalProject comparedProject(std::int64_t pages, const std::string& original,
                                    const std::optional<std::string>& output,
                                    std::optional<AppearanceComparison> comparison = {}) {
    LocalProject project = sampleProject();
    project.original = SharedBytes(byteView(original));
    PDFInspection inspection = *project.inspection;
    inspection.pageCount = pages;
    project.inspection = std::move(inspection);
    if (output) {
        validate(project, *output);
        project.evidence->appearanceComparison = std::move(comparison);
    }
    return project;
}

// A recorded comparison of `status` over `pages`.
inline AppearanceComparison recorded(std::string status, std::vector<PageAppearanceChange> pages) {
    return {"", "", std::move(status), "", std::move(pages)};
}

} // namespace pelorin::test
