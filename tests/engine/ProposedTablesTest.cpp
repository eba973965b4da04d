#include "tests/engine/FailedRules.h"
#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"

#include "core/model/PDFInspection.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;

const std::string layoutRequest = R"({"operation":"propose_tags"})";

// The bulletText and the en dashText as Helvetica's WinAnsi codes draw them, and as the text reads.
const std::string drawnBullet = "\x95 ";
const std::string drawnDash = "\x96 ";
const std::string bulletText = "\u2022 ";
const std::string dashText = "\u2013 ";

// Two pages in Helvetica 10 pt and 12 pt (/F2 bold).
// Page 1: a table drawn cell by cell with a bold first row; a table whose rows are each drawn in
// one text object, the cells an em or two apart, so that its three rows are one block; a table
// drawn column by column, each column one block; two columns of prose side by side; two rows of
// two short cells; three lines of a listing after their line numbers.
// Page 2: a block of three bulleted items, the first of two lines; a block of a bulleted list
// with two dashed items set further right; three lines each after a small square drawn with a
// path, in one block; a paragraph after one such square elsewhere on the page; a block of three
// numbered items.
Bytes tablesAndLists() {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream tables;
    const std::vector<std::vector<std::string>> crops = {
        {"Crop", "Rows", "Weeks"}, {"Beans", "4", "10"}, {"Peas", "6", "12"}};
    for (std::size_t row = 0; row < crops.size(); ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            tables.text(72 + 128 * static_cast<double>(column), 780 - 15 * static_cast<double>(row),
                        10, crops[row][column], row == 0 ? "F2" : "F1");
        }
    }
    std::string content = tables.str();
    const std::vector<std::vector<std::string>> weather = {
        {"Mth", "Rain", "Sun"}, {"Jan", "31", "8"}, {"Feb", "28", "9"}};
    for (std::size_t row = 0; row < weather.size(); ++row) {
        content += "BT /F1 10 Tf 72 " + std::to_string(600 - 14 * static_cast<int>(row)) + " Td (" +
                   weather[row][0] + ") Tj 36 0 Td (" + weather[row][1] + ") Tj 38 0 Td (" +
                   weather[row][2] + ") Tj ET\n";
    }
    ContentStream rest;
    const std::vector<std::vector<std::string>> tools = {
        {"Tool", "Hoe", "Rake"}, {"Price", "15", "17"}, {"Stock", "20", "33"}};
    for (std::size_t column = 0; column < tools.size(); ++column) {
        for (std::size_t row = 0; row < 3; ++row) {
            rest.text(72 + 128 * static_cast<double>(column), 500 - 14 * static_cast<double>(row),
                      10, tools[column][row]);
        }
    }
    const std::vector<std::string> left = {
        "The beans grew tall along the southern fence", "and gave a good crop in the late summer",
        "after a wet spring and a warm dry July that", "suited them better than the year before."};
    const std::vector<std::string> right = {
        "The peas did less well in the shade of the", "apple trees and will move next spring to",
        "the bed by the greenhouse where the morning", "sun reaches them early in the long days."};
    for (const auto* column : {&left, &right}) {
        for (std::size_t line = 0; line < column->size(); ++line) {
            rest.text(column == &left ? 72 : 300, 400 - 14 * static_cast<double>(line), 10,
                      (*column)[line]);
        }
    }
    rest.text(72, 300, 10, "Name").text(200, 300, 10, "Ann");
    rest.text(72, 286, 10, "Town").text(200, 286, 10, "Leeds");
    const std::vector<std::string> listing = {"x = 0", "y = x + 1", "print(y)"};
    for (std::size_t line = 0; line < listing.size(); ++line) {
        const auto y = 200 - 14 * static_cast<double>(line);
        rest.text(72, y, 10, std::to_string(line + 11)).text(100, y, 10, listing[line]);
    }
    document.addPage({content + rest.str()}, resources);

    ContentStream lists;
    lists.text(72, 780, 12, drawnBullet + "Sow the beans in rows")
        .text(84, 766, 12, "a hand apart")
        .text(72, 752, 12, drawnBullet + "Water them daily")
        .text(72, 738, 12, drawnBullet + "Pick them young")
        .text(72, 680, 12, drawnBullet + "Fruit")
        .text(90, 666, 12, drawnDash + "Apples")
        .text(90, 652, 12, drawnDash + "Pears")
        .text(72, 638, 12, drawnBullet + "Greens");
    for (int line = 0; line < 3; ++line) {
        lists.fillRectangle(72, 582 - 14 * line, 4, 4);
    }
    lists.text(84, 580, 12, "Weed the paths")
        .text(84, 566, 12, "Mend the fence")
        .text(84, 552, 12, "Clean the shed")
        .fillRectangle(300, 482, 4, 4)
        .text(312, 480, 12, "Keep the gate shut.")
        .text(72, 420, 12, "1. Dig the bed")
        .text(72, 406, 12, "2. Rake it level")
        .text(72, 392, 12, "3. Sow the seed");
    document.addPage({lists.str()}, resources);
    return document.bytes();
}

// A proposal and the inspection it was made from, looked up by text.
struct ProposedLayout {
    TaggingProposal proposal;
    PDFInspection inspection;
    std::map<std::string, std::size_t> elementOf; // content id: index of the element holding it
    std::map<std::string, std::size_t> byId;      // element id: its index

    ProposedLayout(TaggingProposal made, PDFInspection inspected)
        : proposal(std::move(made)), inspection(std::move(inspected)) {
        for (std::size_t i = 0; i < proposal.items.size(); ++i) {
            byId[proposal.items[i].id] = i;
            for (const auto& id : proposal.items[i].content) {
                elementOf[id] = i;
            }
        }
    }

    // The element that holds the block or run with this text, or the block of that run.
    const StructureItem& holder(const std::string& text) const {
        for (const auto& item : *inspection.content) {
            if (item.text == text && elementOf.contains(item.id)) {
                return proposal.items[elementOf.at(item.id)];
            }
            for (const auto& run : item.children.value_or(std::vector<PDFContentItem>{})) {
                if (run.text != text) {
                    continue;
                }
                const auto held = elementOf.find(run.id);
                if (held != elementOf.end() || elementOf.contains(item.id)) {
                    return proposal
                        .items[held != elementOf.end() ? held->second : elementOf.at(item.id)];
                }
            }
        }
        ADD_FAILURE() << "nothing holds " << text;
        return proposal.items.front();
    }
    const StructureItem& parent(const StructureItem& element) const {
        return proposal.items[byId.at(element.parent.value_or(proposal.items.front().id))];
    }
    bool flagged(const StructureItem& element) const {
        return proposal.notes.at(element.id).flagged;
    }
};

using ProposedTables = test::OperationJob;

// Each table, whether its cells are blocks, lines of a column's block or runs of a row's line,
// becomes a flagged Table of TRs, its first row's cells TH with a column scope and the others TD;
// prose in two columns and a listing with numbered lines stay paragraphs, and two rows of two
// cells are flagged as before.
TEST_F(ProposedTables, TagsTablesByTheirColumnsAndRows) {
    const auto source = tablesAndLists();
    write(source);
    const ProposedLayout proposed(result<TaggingProposal>(layoutRequest),
                                  engine::InspectOperation::inspect(SharedBytes(source)));
    EXPECT_EQ(proposed.proposal.accepted(proposed.inspection), proposed.proposal.items);
    EXPECT_EQ(proposed.proposal.summary.roles.at("Table"), 3);
    const struct {
        std::vector<std::vector<std::string>> rows;
    } tables[] = {
        {{{"Crop", "Rows", "Weeks"}, {"Beans", "4", "10"}, {"Peas", "6", "12"}}},
        {{{"Mth", "Rain", "Sun"}, {"Jan", "31", "8"}, {"Feb", "28", "9"}}},
        {{{"Tool", "Price", "Stock"}, {"Hoe", "15", "20"}, {"Rake", "17", "33"}}},
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table.rows[0][0]);
        const auto& first = proposed.holder(table.rows[0][0]);
        const auto& element = proposed.parent(proposed.parent(first));
        ASSERT_EQ(element.role, "Table");
        EXPECT_TRUE(proposed.flagged(element));
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            for (const auto& text : table.rows[r]) {
                const auto& cell = proposed.holder(text);
                EXPECT_EQ(cell.role, r == 0 ? "TH" : "TD") << text;
                EXPECT_EQ(cell.scope.value_or(""), r == 0 ? "Column" : "") << text;
                EXPECT_EQ(cell.content.size(), 1U) << text;
                EXPECT_EQ(proposed.parent(proposed.parent(cell)).id, element.id) << text;
                EXPECT_EQ(proposed.parent(cell).id,
                          proposed.parent(proposed.holder(table.rows[r][0])).id)
                    << text;
            }
        }
    }
    for (const auto& text : {"The beans grew tall along the southern fence",
                             "The peas did less well in the shade of the"}) {
        EXPECT_EQ(proposed.holder(text).role, "P") << text;
        EXPECT_FALSE(proposed.flagged(proposed.holder(text))) << text;
    }
    for (const auto& text : {"11", "y = x + 1"}) {
        EXPECT_EQ(proposed.holder(text).role, "P") << text;
    }
    for (const auto& text : {"Name", "Leeds"}) {
        EXPECT_EQ(proposed.holder(text).role, "P") << text;
        EXPECT_TRUE(proposed.flagged(proposed.holder(text))) << text;
    }
}

// A block of several items is one LI per item, split at each bulletText or number, a line without
// one continuing its item; items set further right are a list in the LBody of the item above them;
// bullets drawn as repeated small shapes label their lines as Lbl, and one shape alone beside a
// paragraph is decoration.
TEST_F(ProposedTables, SplitsListsAtEachLabelAndNestsThemByIndentation) {
    const auto source = tablesAndLists();
    write(source);
    const ProposedLayout proposed(result<TaggingProposal>(layoutRequest),
                                  engine::InspectOperation::inspect(SharedBytes(source)));
    EXPECT_EQ(proposed.proposal.accepted(proposed.inspection), proposed.proposal.items);
    const auto item = [&](const std::string& text) {
        const auto& body = proposed.holder(text);
        EXPECT_EQ(body.role, "LBody") << text;
        return proposed.parent(body);
    };
    const auto sow = item(bulletText + "Sow the beans in rows");
    EXPECT_EQ(sow.role, "LI");
    EXPECT_EQ(proposed.holder("a hand apart").id,
              proposed.holder(bulletText + "Sow the beans in rows").id);
    const auto list = proposed.parent(sow);
    EXPECT_EQ(list.role, "L");
    for (const auto& text : {bulletText + "Water them daily", bulletText + "Pick them young",
                             bulletText + "Fruit", bulletText + "Greens"}) {
        const auto listItem = item(text);
        EXPECT_NE(listItem.id, sow.id) << text;
        EXPECT_EQ(listItem.parent, list.id) << text;
    }
    const auto fruitBody = proposed.holder(bulletText + "Fruit");
    for (const auto& text : {dashText + "Apples", dashText + "Pears"}) {
        const auto nested = proposed.parent(item(text));
        EXPECT_EQ(nested.role, "L") << text;
        EXPECT_EQ(nested.parent, fruitBody.id) << text;
    }

    std::vector<std::string> marks;
    for (const auto& content : *proposed.inspection.content) {
        if (content.kind == "mark") {
            marks.push_back(content.id);
        }
    }
    ASSERT_EQ(marks.size(), 4U);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& label = proposed.proposal.items[proposed.elementOf.at(marks[i])];
        EXPECT_EQ(label.role, "Lbl");
        const auto text =
            std::vector<std::string>{"Weed the paths", "Mend the fence", "Clean the shed"}[i];
        EXPECT_EQ(label.parent, item(text).id) << text;
    }
    EXPECT_EQ(proposed.proposal.items[proposed.elementOf.at(marks[3])].role, "Artifact");
    EXPECT_EQ(proposed.holder("Keep the gate shut.").role, "P");

    const auto dig = item("1. Dig the bed");
    for (const auto& text : {"2. Rake it level", "3. Sow the seed"}) {
        EXPECT_NE(item(text).id, dig.id) << text;
        EXPECT_EQ(item(text).parent, dig.parent) << text;
    }
}

// The repair writes the tables and lists as proposed, the header cells with their scope: the
// tags check passes, the pages look as before, and the validator finds nothing newly failed
// beyond the unembedded font.
TEST_F(ProposedTables, RepairWritesTheTablesAndListsAsProposed) {
    const auto source = tablesAndLists();
    write(source);
    const auto proposal = result<TaggingProposal>(layoutRequest);
    auto edits = PDFEdits::make("Garden tables", "en", {});
    edits.structure = proposal.items;
    edits.structureTabOrder = true;
    edits.pdfuaPart = 1;
    const auto repaired = result<PDFInspection>(json::encode(test::repairRequest(source, edits)));
    const auto candidate = folder / "candidate.pdf";
    ASSERT_TRUE(std::filesystem::exists(candidate));
    std::map<std::string, int> roles;
    for (const auto& node : repaired.nodes) {
        roles[node.effectiveRole] += 1;
        if (node.effectiveRole == "TH") {
            EXPECT_EQ(node.scope, "Column");
        }
    }
    EXPECT_EQ(roles["Table"], 3);
    EXPECT_EQ(roles["TR"], 9);
    EXPECT_EQ(roles["TH"], 9);
    EXPECT_EQ(roles["TD"], 18);
    EXPECT_EQ(roles["Lbl"], 3);
    EXPECT_EQ(roles["LI"], 13);
    const auto tags = std::ranges::find(repaired.checks, "tags", &Finding::id);
    ASSERT_NE(tags, repaired.checks.end());
    EXPECT_EQ(tags->status, "pass");

    PDFDocument before{SharedBytes(source)};
    PDFDocument after{SharedBytes(test::readFile(candidate))};
    const auto scale = RenderOptions::atScale(50.0 / 72);
    for (std::size_t page = 0; page < 2; ++page) {
        EXPECT_TRUE(PageRenderer::render(before, page, scale) ==
                    PageRenderer::render(after, page, scale))
            << "page " << page + 1;
    }
    const auto failedBefore = test::failedRules(folder / "source.pdf");
    for (const auto& rule : test::failedRules(candidate)) {
        EXPECT_TRUE(failedBefore.contains(rule) || rule.starts_with("7.21."))
            << "newly failed: " << rule;
    }
}

} // namespace
} // namespace pelorin
