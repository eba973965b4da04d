#pragma once

#include "tests/storage/ProjectFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

inline PDFNode element(std::string id, std::string role, std::optional<std::string> parent) {
    PDFNode node;
    node.id = std::move(id);
    node.role = role;
    node.effectiveRole = std::move(role);
    node.parent = std::move(parent);
    node.page = 1;
    node.rowSpan = 1;
    node.colSpan = 1;
    return node;
}

// A small tagged report titled "Annual report": under the document root "1 0" (whose children
// may be reordered) a figure "2 0", a paragraph "3 0" in English, a formula "4 0", and a table
// "5 0" with a header row ("7 0" TH of Column scope, "9 0" TH) and a data cell "8 0" that names
// both headers, in the order 9 0, 7 0.
inline LocalProject inspectorProject() {
    LocalProject project = sampleProject("annual.pdf");
    PDFInspection inspection = *project.inspection;
    PDFNode root = element("1 0", "Document", std::nullopt);
    root.canReorder = true;
    root.children = {"2 0", "3 0", "4 0", "5 0"};
    PDFNode figure = element("2 0", "Figure", "1 0");
    figure.canChangeAlt = true;
    figure.canChangeRole = true;
    figure.label = "Sales chart";
    PDFNode paragraph = element("3 0", "P", "1 0");
    paragraph.canChangeRole = true;
    paragraph.language = "en";
    paragraph.label = "Sales grew in every region.";
    PDFNode formula = element("4 0", "Formula", "1 0");
    formula.canChangeAlt = true;
    PDFNode table = element("5 0", "Table", "1 0");
    PDFNode row = element("6 0", "TR", "5 0");
    PDFNode header = element("7 0", "TH", "6 0");
    header.canChangeRole = true;
    header.scope = "Column";
    header.label = "Region";
    PDFNode cell = element("8 0", "TD", "6 0");
    cell.canChangeRole = true;
    cell.headers = {"9 0", "7 0"};
    PDFNode second = element("9 0", "TH", "6 0");
    inspection.nodes = {root, figure, paragraph, formula, table, row, header, cell, second};
    project.inspection = std::move(inspection);
    return project;
}

} // namespace pelorin::test
