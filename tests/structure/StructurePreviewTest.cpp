#include "core/structure/StructurePreview.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

#include <map>

namespace pelorin {
namespace {

using namespace test;

struct Tag {
    PDFNode node;
    std::vector<PDFMark> marks;
};

PDFMark text(const std::string& text) {
    return {1, "text", text, {}, {}};
}

Tag tag(const std::string& id, const std::string& role, std::optional<std::string> parent,
        std::vector<PDFMark> marks = {}) {
    PDFNode tagNode = node(id, role, std::move(parent));
    tagNode.rowSpan = tagNode.colSpan = 1;
    return {std::move(tagNode), std::move(marks)};
}

PDFInspection inspectionOf(const std::vector<Tag>& tags) {
    std::vector<PDFNode> nodes;
    std::map<std::string, std::vector<PDFMark>> marks;
    for (const Tag& t : tags) {
        nodes.push_back(t.node);
        if (!t.marks.empty())
            marks[t.node.id] = t.marks;
    }
    auto inspection = tagged(std::move(nodes));
    inspection.nodeMarks = std::move(marks);
    inspection.language = "en";
    return inspection;
}

// Each row as its announcement, with its warnings after " ! ".
std::map<std::string, std::string> readRows(const PDFInspection& inspection,
                                            const PDFEdits& edits = {}) {
    std::map<std::string, std::string> rows;
    for (const StructurePreviewRow& row : StructurePreview::rows(inspection, edits)) {
        std::string read = row.announcement();
        for (const std::string& warning : row.warnings)
            read += " ! " + warning;
        rows[row.id] = read;
    }
    return rows;
}

TEST(StructurePreview, RowsAreNumberedWithoutSilentTags) {
    auto inspection = inspectionOf(
        {tag("doc", "Document", {}), tag("s", "Sect", "doc"), tag("a", "P", "s", {text("Hello")}),
         tag("art", "Artifact", "s"), tag("b", "Span", "doc", {text("World")})});
    inspection.nodes[4].page = 2;
    const auto rows = StructurePreview::rows(inspection, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (StructurePreviewRow{"a", 1, 1, "Paragraph", "Hello", {}, {}}));
    EXPECT_EQ(rows[1].position, 2);
    EXPECT_EQ(rows[1].page, 2);
    EXPECT_EQ(rows[0].announcement(), "Paragraph, Hello");
    EXPECT_TRUE(StructurePreview::rows(PDFInspection::emptyState(), {}).empty());
}

TEST(StructurePreview, RolesReadTheirOwnWay) {
    std::vector<Tag> tags = {
        tag("doc", "Document", {}),
        tag("h3", "H3", "doc", {text("Title")}),
        tag("h10", "H10", "doc", {text("Ten")}),
        tag("h", "H", "doc", {text("Plain")}),
        tag("custom", "Custom", "doc", {text("Mine")}),
        tag("fig", "Figure", "doc", {text("ignored")}),
        tag("bare", "Figure", "doc"),
        tag("link", "Link", "doc", {text("Read more"), PDFMark{1, "link", "old", {}, "L1"}}),
        tag("emptied", "Link", "doc", {PDFMark{1, "link", "old", {}, "L2"}}),
        tag("altLink", "Link", "doc"),
        tag("field", "Form", "doc", {PDFMark{1, "form", "Name", {}, "F1"}}),
        tag("odd", "Form", "doc", {PDFMark{1, "form", "", {}, "F2"}}),
        tag("unlabelled", "Form", "doc"),
        tag("undecoded", "P", "doc", {text("")}),
        tag("empty", "P", "doc"),
        tag("parent", "P", "doc"),
        tag("child", "Span", "parent", {text("in")}),
        tag("french", "P", "doc", {text("Bonjour")}),
        tag("english", "P", "doc", {text("Hi")}),
        tag("described", "P", "doc", {text("Body")}),
    };
    tags[5].node.alt = "A chart";
    tags[9].node.alt = "Home";
    tags[12].node.alt = "";
    tags[17].node.language = "fr";
    tags[18].node.language = "en";
    tags[19].node.alt = "Described";
    auto inspection = inspectionOf(tags);
    inspection.forms = {PDFField{"F1", "name", "Tx", "", true, {}, {}, {}},
                        PDFField{"F2", "x", "Barcode", "", true, {}, {}, {}}};
    PDFEdits edits;
    edits.links = {{"L1", "Edited purpose"}, {"L2", ""}};
    const auto rows = readRows(inspection, edits);
    const std::pair<const char*, const char*> expected[] = {
        {"h3", "Heading level 3, Title"},
        {"h10", "H10, Ten, Role as authored"},
        {"h", "Heading, Plain"},
        {"custom", "Custom, Mine, Role as authored"},
        {"fig", "Graphic, A chart"},
        {"bare", "Graphic ! No alternative text or ActualText"},
        {"link", "Link, Read more, Purpose: Edited purpose"},
        {"emptied", "Link ! No link purpose found"},
        {"altLink", "Link, Alternative text: Home ! No readable content found"},
        {"field", "Form field, Name, Type: Text"},
        {"odd", "Form field, Type: Barcode ! No form label"},
        {"unlabelled", "Form field ! No form label"},
        {"undecoded", "Paragraph ! Text could not be decoded"},
        {"empty", "Paragraph ! No readable content found"},
        {"parent", "Paragraph"},
        {"child", "Text, in"},
        {"french", "Paragraph, Bonjour, Language: fr"},
        {"english", "Paragraph, Hi"},
        {"described", "Paragraph, Body, Alternative text: Described"},
    };
    for (const auto& [id, read] : expected)
        EXPECT_EQ(rows.at(id), read) << id;

    // A document language set in the draft is the one compared.
    edits.language = "fr";
    EXPECT_EQ(readRows(inspection, edits).at("french"), "Paragraph, Bonjour");
    EXPECT_EQ(readRows(inspection, edits).at("english"), "Paragraph, Hi, Language: en");
}

TEST(StructurePreview, ListsCountTheirItemsAndNesting) {
    const auto rows = readRows(inspectionOf({
        tag("list", "L", {}),
        tag("one", "LI", "list", {text("one")}),
        tag("inner", "L", "one"),
        tag("deep", "LI", "inner", {text("deep")}),
        tag("two", "LI", "list", {text("two")}),
        tag("none", "L", {}),
        tag("div", "Div", {}),
        tag("stray", "LI", "div", {text("stray")}),
        tag("loose", "LI", {}, {text("loose")}),
    }));
    EXPECT_EQ(rows.at("list"), "List, 2 items");
    EXPECT_EQ(rows.at("one"), "List item, one, 1 of 2");
    EXPECT_EQ(rows.at("two"), "List item, two, 2 of 2");
    EXPECT_EQ(rows.at("inner"), "List, 1 item, Nesting level 2");
    EXPECT_EQ(rows.at("none"), "List, 0 items");
    EXPECT_EQ(rows.at("stray"), "List item, stray, 1 of 1 ! Not inside a list tag");
    EXPECT_EQ(rows.at("loose"), "List item, loose ! Not inside a list tag");
}

TEST(StructurePreview, TableCellsReadTheirPositionAndHeaders) {
    std::vector<Tag> tags = {
        tag("T", "Table", {}),
        tag("cap", "Caption", "T", {text("Prices")}),
        tag("r1", "TR", "T"),
        tag("corner", "TH", "r1", {text("Item")}),
        tag("price", "TH", "r1", {text("Price")}),
        tag("r2", "TR", "T"),
        tag("row", "TH", "r2", {text("Tea")}),
        tag("cell", "TD", "r2", {text("3")}),
        tag("r3", "TR", "T"),
        tag("wide", "TD", "r3", {text("none")}),
        tag("B", "Table", {}),
        tag("lost", "TD", "B", {text("x")}),
    };
    tags[3].node.scope = "Column";
    tags[4].node.scope = "Both";
    tags[6].node.scope = "Row";
    tags[9].node.colSpan = 2;
    auto inspection = inspectionOf(tags);
    auto declared = inspection;
    declared.nodes[7].headers = {"price", "ghost"};
    declared.nodes[3].scope = "";

    const auto rows = readRows(inspection);
    EXPECT_EQ(rows.at("T"), "Table, 3 rows, 2 columns");
    EXPECT_EQ(rows.at("cap"), "Caption, Prices");
    EXPECT_EQ(rows.at("price"), "Header cell, Price, Row 1, column 2, Scope: Both");
    EXPECT_EQ(rows.at("cell"), "Data cell, 3, Row 2, column 2, Headers by scope: Price; Tea");
    EXPECT_EQ(rows.at("wide"),
              "Data cell, none, Row 3, column 1, spans 2 columns, Headers by scope: Item; Price");
    EXPECT_EQ(rows.at("B"), "Table ! Table layout could not be mapped from its tags");
    EXPECT_EQ(rows.at("lost"), "Data cell, x ! Table position could not be mapped from its tags");

    const auto declaredRows = readRows(declared);
    EXPECT_EQ(declaredRows.at("cell"), "Data cell, 3, Row 2, column 2, Headers: Price; unresolved "
                                       "header ! A declared header could not be resolved");
    EXPECT_EQ(declaredRows.at("corner"),
              "Header cell, Item, Row 1, column 1 ! Header cell has no scope");
}

// The allocations of the preview of one list of `items` items whose ids are too long to be kept
// inside a string: a copy of an id allocates.
std::size_t allocationsForAList(std::size_t items) {
    std::vector<Tag> tags = {tag("document-of-one-long-list", "Document", {}),
                             tag("the-list-of-many-items", "L", "document-of-one-long-list")};
    for (std::size_t item = 0; item < items; ++item) {
        const std::string id = "list-item-with-a-long-id-" + std::to_string(item);
        tags.push_back(tag(id, "LI", "the-list-of-many-items", {text("Entry")}));
    }
    const PDFInspection inspection = inspectionOf(tags);
    const std::size_t before = allocationCount();
    const auto rows = StructurePreview::rows(inspection, {});
    const std::size_t made = allocationCount() - before;
    EXPECT_EQ(rows.back().details.front(), std::to_string(items) + " of " + std::to_string(items));
    return made;
}

TEST(StructurePreview, ListItemsAreNumberedWithoutCopyingTheirSiblings) {
    // Linear work gives about 4 times the allocations for 4 times the items; copying each item's
    // siblings gives about 16 times.
    const std::size_t few = allocationsForAList(200);
    const std::size_t many = allocationsForAList(800);
    EXPECT_LT(many, 6 * few) << few << " allocations for 200 items, " << many << " for 800";
}

} // namespace
} // namespace pelorin
