#pragma once

// Small projects for the storage tests, consistent the way a stored project must be: the
// inspection names the original PDF and evidence names the checked output.

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"

#include <string>

namespace pelorin::test {

inline LocalProject sampleProject(const std::string& filename = "report.pdf",
                                  const Clock& clock = SystemClock::shared()) {
    const std::string pdf = "%PDF-1.7 the original of " + filename;
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.sha256 = sha256(byteView(pdf));
    inspection.pageCount = 3;
    inspection.title = "Annual report";
    return LocalProject::make(filename, SharedBytes(byteView(pdf)), inspection, clock);
}

inline ValidationEvidence evidenceFor(const LocalProject& project, const std::string& output) {
    return ValidationEvidence::create(project.inspection->sha256, sha256(byteView(output)),
                                      PDFInspection::emptyState(), std::nullopt,
                                      std::string(ValidationEvidence::executionError),
                                      "No validator ran.", std::nullopt, std::nullopt);
}

// Gives the project a checked output and the evidence made for it.
inline void validate(LocalProject& project, const std::string& output = "%PDF-1.7 checked") {
    project.candidate = SharedBytes(byteView(output));
    project.evidence = evidenceFor(project, output);
}

// The whole project as its JSON text: equal texts, equal projects.
inline std::string encoded(const LocalProject& project) {
    return json::encode(project.toJson());
}

} // namespace pelorin::test
