#pragma once

#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "tests/storage/ProjectFixture.h"
#include "tests/structure/PlanTesting.h"
#include "tests/structure_workspace/FakeStructureWorkspaceHost.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

inline constexpr const char* badLanguage = "Use a language code such as en-GB or hi.";

inline PDFNode pagedNode(const std::string& id, const std::string& role,
                         std::optional<std::string> parent, std::optional<std::int64_t> page) {
    PDFNode tag = node(id, role, std::move(parent));
    tag.page = page;
    // The engine reports a span of 1 for every table cell without one of its own.
    if (role == "TH" || role == "TD")
        tag.rowSpan = tag.colSpan = 1;
    return tag;
}

// A tagged document: a heading, two paragraphs, a one-row table with a header and a data cell
// and a figure below the document root.
inline LocalProject taggedProject() {
    LocalProject project = sampleProject();
    PDFInspection inspection = *project.inspection;
    PDFNode root = pagedNode("doc", "Document", std::nullopt, std::nullopt);
    root.children = {"h", "p1", "p2", "t", "fig"};
    inspection.nodes = {root,
                        pagedNode("h", "H1", "doc", 1),
                        pagedNode("p1", "P", "doc", 1),
                        pagedNode("p2", "P", "doc", 2),
                        pagedNode("t", "Table", "doc", 2),
                        pagedNode("tr", "TR", "t", 2),
                        pagedNode("th", "TH", "tr", 2),
                        pagedNode("td", "TD", "tr", 2),
                        pagedNode("fig", "Figure", "doc", std::nullopt)};
    project.inspection = std::move(inspection);
    return project;
}

inline PDFContentItem textItem(const std::string& id, std::int64_t page, const std::string& text,
                               std::vector<std::string> runs = {}) {
    PDFContentItem item = contentItem(id);
    item.page = page;
    item.text = text;
    if (!runs.empty()) {
        item.children.emplace();
        for (const std::string& run : runs)
            item.children->push_back(textItem(run, page, text + " " + run));
    }
    return item;
}

// An untagged document whose draft already holds a plan: paragraphs "a" (a text item of three
// runs), "b" (one run) and "c" (three content items), a figure, and a table whose data cell
// "cell" holds a text item of two runs and "cell2" two content items.
inline LocalProject untaggedProject() {
    LocalProject project = sampleProject();
    PDFInspection inspection = *project.inspection;
    PDFContentItem image = contentItem("c5", "image");
    image.page = 3;
    inspection.content = std::vector<PDFContentItem>{textItem("c1", 1, "First", {"r1", "r2", "r3"}),
                                                     textItem("c2", 1, "Second", {"c2a"}),
                                                     textItem("c3", 2, "Third"),
                                                     textItem("c4", 2, "Fourth"),
                                                     textItem("c9", 2, "Ninth"),
                                                     image,
                                                     textItem("c6", 3, "Cell", {"c6a", "c6b"}),
                                                     textItem("c7", 3, "Seventh"),
                                                     textItem("c8", 3, "Eighth")};
    inspection.authoringReason = "";
    project.inspection = std::move(inspection);
    project.edits.structure = Plan{element("doc", "Document"),
                                   element("a", "P", "doc", {"c1"}),
                                   element("b", "P", "doc", {"c2"}),
                                   element("c", "P", "doc", {"c3", "c4", "c9"}),
                                   element("img", "Figure", "doc", {"c5"}),
                                   element("tbl", "Table", "doc"),
                                   element("row", "TR", "tbl"),
                                   element("cell", "TD", "row", {"c6"}),
                                   element("cell2", "TD", "row", {"c7", "c8"})};
    return project;
}

// A workspace over the fake host.
class WorkspaceTest : public ::testing::Test {
protected:
    FakeStructureWorkspaceHost host;
    StructureWorkspaceModel model{host};

    void start(LocalProject project, std::optional<std::string> selection = std::nullopt) {
        host.open = std::move(project);
        host.selection = std::move(selection);
        model.start();
    }
    void select(const std::string& id) {
        model.setSelected(id);
        deliver();
    }
    // Runs what the workspace queued for the next turn.
    static void deliver() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    std::vector<std::string> planIDs() const { return idsOf(model.plan()); }
    std::vector<StructureWorkspaceModel::Row> rows() const {
        std::vector<StructureWorkspaceModel::Row> made;
        for (std::size_t row = 0; row < model.rowCount(); ++row)
            made.push_back(model.row(row));
        return made;
    }
    const StructureItem& planned(const std::string& id) const { return find(model.plan(), id); }
};

} // namespace pelorin::test
