#pragma once

// Small inspections and projects for the agent's document view and repair patches.

#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"
#include "tests/support/RecordJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::test {

// A tag whose role and effective role are `role`, on page 1, spanning one row and column, that
// allows no change.
inline PDFNode tag(std::string id, std::string role, std::optional<std::string> parent = {},
                   std::vector<std::string> children = {}) {
    PDFNode node;
    node.id = std::move(id);
    node.role = role;
    node.effectiveRole = std::move(role);
    node.page = 1;
    node.parent = std::move(parent);
    node.children = std::move(children);
    node.rowSpan = 1;
    node.colSpan = 1;
    return node;
}

// A node edit read from its JSON form, such as {"id":"h","alt":"Chart"}.
inline NodeEdit edit(std::string_view text) {
    return readRecord<NodeEdit>(text);
}

inline LocalProject projectOf(PDFInspection inspection, PDFEdits draft = {}) {
    LocalProject project;
    project.id = *Uuid::parse("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
    project.filename = "report.pdf";
    project.inspection = std::move(inspection);
    project.edits = std::move(draft);
    project.revision = 7;
    return project;
}

} // namespace pelorin::test
