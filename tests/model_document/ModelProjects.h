#pragma once

#include "core/model/EngineVersion.h"
#include "tests/storage/ProjectFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

inline PDFNode node(std::string id, std::string role, std::optional<std::string> parent = {}) {
    PDFNode made;
    made.id = std::move(id);
    made.role = role;
    made.effectiveRole = std::move(role);
    made.parent = std::move(parent);
    return made;
}

// A stored project inspected by the current engine, with the given tags.
inline LocalProject currentProject(std::vector<PDFNode> nodes = {},
                                   const std::string& filename = "report.pdf") {
    LocalProject project = sampleProject(filename);
    PDFInspection inspection = *project.inspection;
    inspection.engineVersion = std::string(currentEngineVersion);
    inspection.nodes = std::move(nodes);
    project.inspection = std::move(inspection);
    return project;
}

// A document root over a paragraph ("2") and a figure without alternative text ("3").
inline LocalProject paragraphAndFigure() {
    PDFNode root = node("1", "Document");
    root.children = {"2", "3"};
    return currentProject({root, node("2", "P", "1"), node("3", "Figure", "1")});
}

// Evidence for the project's output holding `count` review records.
inline void addReviews(LocalProject& project, std::size_t count) {
    validate(project);
    project.evidence->reviews.resize(count);
}

} // namespace pelorin::test
