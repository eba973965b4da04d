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

// Two pages in Helvetica 10 pt and 12 pt (/F2 bold).
// Page 1: two rows of two short cells inside a grid of ruled borders, their text set where it
// falls in each cell; another such grid with a line that starts left of it; a table with a bold
// header row at the foot of the page. Page 2: the rest of that table under its header row drawn
// again; a list whose bullet is a run of its own before the item's text, a paragraph indented to
// the item's text under it, and a paragraph set back at the list's left edge. Each page has the
// same footer.
Bytes ruledAndPagedTables() {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream first;
    for (const double x : {70.0, 170.0, 270.0}) {
        first.fillRectangle(x, 720, 0.5, 40);
    }
    for (const double y : {720.0, 740.0, 760.0}) {
        first.fillRectangle(70, y, 200.5, 0.5);
    }
    first.text(75, 746, 10, "Name").text(205, 746, 10, "Ann");
    first.text(75, 726, 10, "Town").text(190, 726, 10, "Leeds");
    for (const double x : {200.0, 300.0, 400.0}) {
        first.fillRectangle(x, 500, 0.5, 40);
    }
    for (const double y : {500.0, 520.0, 540.0}) {
        first.fillRectangle(200, y, 200.5, 0.5);
    }
    first.text(210, 526, 10, "Beds").text(310, 526, 10, "Paths");
    first.text(150, 506, 10, "Sown early").text(201, 506, 10, "under glass", "F2");
    const auto cropRow = [](ContentStream& page, double y, const std::vector<std::string>& cells,
                            const char* font) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            page.text(72 + 128 * static_cast<double>(column), y, 10, cells[column], font);
        }
    };
    cropRow(first, 320, {"Crop", "Rows", "Weeks"}, "F2");
    cropRow(first, 305, {"Beans", "4", "10"}, "F1");
    cropRow(first, 290, {"Peas", "6", "12"}, "F1");
    first.text(72, 40, 10, "Garden notes");
    document.addPage({first.str()}, resources);

    ContentStream second;
    cropRow(second, 780, {"Crop", "Rows", "Weeks"}, "F2");
    cropRow(second, 765, {"Kale", "2", "8"}, "F1");
    cropRow(second, 750, {"Leeks", "3", "20"}, "F1");
    second.text(72, 600, 12, "\x95").text(86, 600, 12, "Sow the beans in rows");
    second.text(72, 586, 12, "\x95").text(86, 586, 12, "Water them daily");
    second.text(86, 560, 12, "Keep the water off the leaves.");
    second.text(72, 520, 12, "The garden closes in winter.");
    second.text(72, 40, 10, "Garden notes");
    document.addPage({second.str()}, resources);
    return document.bytes();
}

// A page of body text in Helvetica 10 pt with three tables under bold lines (/F2) set as
// headings are: a header row whose cells stand a few points apart, over its columns; a title of
// one line right over a table's rows; a section's number and title over a table whose columns
// they happen to stand over.
Bytes headedTables() {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream page;
    const auto prose = [&](double y) {
        for (int line = 0; line < 3; ++line) {
            page.text(72, y - 14 * line, 10,
                      "The beds were dug over in the autumn and left rough for the frost.");
        }
    };
    const auto rows = [&](double y, const std::vector<std::vector<std::string>>& cells) {
        for (const auto& row : cells) {
            page.text(72, y, 10, row[0]).text(100, y, 10, row[1]);
            y -= 14;
        }
    };
    prose(780);
    page.text(72, 720, 10, "Unit", "F2").text(100, 720, 10, "Description", "F2");
    rows(706, {{"y", "Years"}, {"m", "Months"}, {"d", "Days"}});
    prose(640);
    page.text(72, 580, 10, "Seed depths", "F2");
    rows(566, {{"3", "Beans"}, {"2", "Peas"}, {"1", "Carrots"}});
    prose(500);
    page.text(72, 440, 10, "4.2", "F2").text(100, 440, 10, "Crop rotation", "F2");
    rows(426, {{"A", "Roots"}, {"B", "Legumes"}, {"C", "Brassicas"}});
    prose(360);
    document.addPage({page.str()}, resources);
    return document.bytes();
}

// A page of body text in Helvetica 10 pt with: a table set close, each row a block of its own
// whose cells stand three to five points apart; a table whose cells are blocks of their own, the
// right one of two lines and the left one set at its middle; two justified lines of a command's
// synopsis, their words spread evenly; a list item right over a table; three lines of code.
Bytes closeAndWrappedTables() {
    FixtureDocument document;
    ContentStream page;
    const auto prose = [&](double y) {
        for (int line = 0; line < 3; ++line) {
            page.text(72, y - 14 * line, 10,
                      "The beds were dug over in the autumn and left rough for the frost.");
        }
    };
    prose(780);
    std::string content;
    // Cells of two letters (11.12 points wide) or one (5.56), at 72, 88 and 104.
    const std::vector<std::vector<std::string>> close = {
        {"ab", "b", "dd"}, {"n", "on", "up"}, {"ha", "h", "hu"}};
    for (std::size_t row = 0; row < close.size(); ++row) {
        content += "BT /F1 10 Tf 72 " + std::to_string(720 - 30 * static_cast<int>(row)) + " Td (" +
                   close[row][0] + ") Tj 16 0 Td (" + close[row][1] + ") Tj 16 0 Td (" +
                   close[row][2] + ") Tj ET\n";
    }
    prose(620);
    const std::vector<std::vector<std::string>> wrapped = {
        {"Name ::=", "Registry Suffix |", "Private Suffix"},
        {"Delim ::=", "Hyphen or plus", "drawn apart"},
        {"Prefix ::=", "Octet plus", "sign"}};
    for (std::size_t row = 0; row < wrapped.size(); ++row) {
        const auto y = 560 - 40 * static_cast<double>(row);
        page.text(72, y, 10, wrapped[row][0])
            .text(200, y + 6, 10, wrapped[row][1])
            .text(200, y - 6, 10, wrapped[row][2]);
    }
    prose(440);
    // Helvetica's widths: "mono" 25.01, "index" 23.9, "attribute" 36.13, "compose" 40.57,
    // "object" 26.68 points at 10 pt; each line's words 40 and 30 points apart.
    page.text(72, 390, 10, "mono")
        .text(137.01, 390, 10, "index")
        .text(200.91, 390, 10, "attribute");
    page.text(72, 376, 10, "mono")
        .text(127.01, 376, 10, "compose")
        .text(197.58, 376, 10, "object")
        .text(254.26, 376, 10, "attribute");
    prose(330);
    // A list item whose bullet stands apart from its two lines, right over a table of three
    // columns set in under it.
    page.text(72, 270, 10, "\x95")
        .text(84, 270, 10, "Here are some examples of ranges with the flag set,")
        .text(84, 256, 10, "and what each of them matches:");
    const std::vector<std::vector<std::string>> ranges = {
        {"Range", "Result", "Literal"}, {"[a-t]", "ok", "[a-tA-T]"}, {"[_-{]", "bad", "[_`a-z{]"}};
    for (std::size_t row = 0; row < ranges.size(); ++row) {
        const auto y = 238 - 14 * static_cast<double>(row);
        page.text(84, y, 10, ranges[row][0])
            .text(150, y, 10, ranges[row][1])
            .text(220, y, 10, ranges[row][2]);
    }
    // Three lines of one block of code, the signs after the names lined up five points on.
    for (int line = 0; line < 3; ++line) {
        const auto y = 170 - 14 * static_cast<double>(line);
        page.text(72, y, 10,
                  std::vector<std::string>{"qe", "ug", "pa"}[static_cast<std::size_t>(line)])
            .text(88, y, 10, "= " + std::to_string(line + 1));
    }
    document.addPage({page.str() + content}, document.resources());
    return document.bytes();
}

// Body text, then a list item whose bullet is drawn in its line's own run, so that the item is
// its whole block, right over a table of three columns set in under it in the same block.
Bytes bulletInLineOverTable() {
    FixtureDocument document;
    ContentStream page;
    page.text(72, 780, 10, "The beds were dug over in the autumn and left rough for the frost.")
        .text(72, 766, 10, "The beds were dug over in the autumn and left rough for the frost.");
    page.text(72, 740, 10, "\x95 Here are some examples of ranges with the flag set:");
    const std::vector<std::vector<std::string>> ranges = {
        {"Range", "Result", "Literal"}, {"[a-t]", "ok", "[a-tA-T]"}, {"[_-{]", "bad", "[_`a-z{]"}};
    for (std::size_t row = 0; row < ranges.size(); ++row) {
        const auto y = 726 - 14 * static_cast<double>(row);
        page.text(84, y, 10, ranges[row][0])
            .text(150, y, 10, ranges[row][1])
            .text(220, y, 10, ranges[row][2]);
    }
    document.addPage({page.str()}, document.resources());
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
    // The element two levels above the holder of this text: its table, for a cell.
    const StructureItem& tableOf(const std::string& text) const {
        return parent(parent(holder(text)));
    }
    bool flagged(const StructureItem& element) const {
        return proposal.notes.at(element.id).flagged;
    }
};

class ProposedTables : public test::OperationJob {
protected:
    // The proposal for `source`, which accepts every item of the inspection exactly once.
    ProposedLayout propose(const Bytes& source) {
        write(source);
        ProposedLayout proposed(result<TaggingProposal>(layoutRequest),
                                engine::InspectOperation::inspect(SharedBytes(source)));
        EXPECT_EQ(proposed.proposal.accepted(proposed.inspection), proposed.proposal.items);
        return proposed;
    }
};

// Each table, whether its cells are blocks, lines of a column's block or runs of a row's line,
// becomes a flagged Table of TRs, its first row's cells TH with a column scope and the others TD;
// prose in two columns and a listing with numbered lines stay paragraphs, and two rows of two
// cells are flagged as before.
TEST_F(ProposedTables, TagsTablesByTheirColumnsAndRows) {
    const auto proposed = propose(tablesAndLists());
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
    const auto proposed = propose(tablesAndLists());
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

// Text inside a grid of rules is a table of its cells however it lines up; a table that goes on
// at the top of the next page is one table, the header row drawn again there an artifact; a
// bullet drawn as a run of its own is its item's Lbl, and a paragraph indented to an item's text
// goes on in that item's LBody, one set back at the list's edge closing the list.
TEST_F(ProposedTables, ReadsRuledGridsTablesAcrossPagesAndLabelsApart) {
    const auto proposed = propose(ruledAndPagedTables());
    EXPECT_EQ(proposed.proposal.summary.roles.at("Table"), 3);
    const auto ruled = proposed.tableOf("Name");
    EXPECT_EQ(ruled.role, "Table");
    for (const auto& text : {"Name", "Ann", "Town", "Leeds"}) {
        EXPECT_EQ(proposed.holder(text).role, "TD") << text;
        EXPECT_EQ(proposed.tableOf(text).id, ruled.id) << text;
    }
    EXPECT_EQ(proposed.parent(proposed.holder("Ann")).id,
              proposed.parent(proposed.holder("Name")).id);
    EXPECT_NE(proposed.parent(proposed.holder("Town")).id,
              proposed.parent(proposed.holder("Name")).id);
    EXPECT_EQ(proposed.holder("Paths").role, "TD");

    const auto crops = proposed.tableOf("Beans");
    ASSERT_EQ(crops.role, "Table");
    for (const auto& text : {"Crop", "Weeks"}) {
        EXPECT_EQ(proposed.holder(text).role, "TH") << text;
    }
    for (const auto& text : {"Peas", "Kale", "Leeks", "20"}) {
        EXPECT_EQ(proposed.holder(text).role, "TD") << text;
        EXPECT_EQ(proposed.tableOf(text).id, crops.id) << text;
    }
    for (const auto& item : *proposed.inspection.content) {
        if (item.page == 2 && item.text == "Crop") {
            EXPECT_EQ(proposed.proposal.items[proposed.elementOf.at(item.id)].role, "Artifact");
        }
    }

    const auto sow = proposed.holder("Sow the beans in rows");
    ASSERT_EQ(sow.role, "LBody");
    const auto sowItem = proposed.parent(sow);
    EXPECT_EQ(sowItem.role, "LI");
    const auto label = std::ranges::find_if(proposed.proposal.items, [&](const auto& element) {
        return element.role == "Lbl" && element.parent == sowItem.id;
    });
    ASSERT_NE(label, proposed.proposal.items.end());
    EXPECT_EQ(label->content.size(), 1U);
    const auto water = proposed.parent(proposed.holder("Water them daily"));
    EXPECT_EQ(water.role, "LI");
    EXPECT_EQ(water.parent, sowItem.parent);
    const auto& kept = proposed.holder("Keep the water off the leaves.");
    EXPECT_EQ(kept.role, "P");
    EXPECT_EQ(proposed.parent(kept).id, proposed.holder("Water them daily").id);
    const auto& closing = proposed.holder("The garden closes in winter.");
    EXPECT_EQ(closing.role, "P");
    EXPECT_EQ(proposed.parent(closing).role, "Document");
}

// A line set as a heading whose pieces stand over the columns under it is the table's header
// row, its cells TH; a title of one piece and a section's number and title stay headings over
// the tables under them.
TEST_F(ProposedTables, AHeadingLineOverItsColumnsIsTheHeaderRow) {
    const auto proposed = propose(headedTables());
    ASSERT_EQ(proposed.tableOf("Years").role, "Table");
    for (const auto& text : {"Unit", "Description"}) {
        EXPECT_EQ(proposed.holder(text).role, "TH") << text;
        EXPECT_EQ(proposed.tableOf(text).id, proposed.tableOf("Years").id) << text;
    }
    EXPECT_EQ(proposed.holder("Days").role, "TD");
    for (const auto& [heading, cell] : std::vector<std::pair<std::string, std::string>>{
             {"Seed depths", "Beans"}, {"Crop rotation", "Legumes"}}) {
        EXPECT_EQ(proposed.holder(heading).role.substr(0, 1), "H") << heading;
        EXPECT_EQ(proposed.tableOf(cell).role, "Table") << cell;
    }
}

// Cells set close are parted where their left edges line up down the rows; blocks side by side,
// one set at the middle of a taller one, are the cells of a row; the evenly spread words of
// justified lines are no row; a list item and its bullet end the rows of a table under it, and
// stay a list item read before it; the lines of one block lined up as code are no table.
TEST_F(ProposedTables, ReadsTablesSetCloseOrWrappedInTheirCells) {
    const auto proposed = propose(closeAndWrappedTables());
    EXPECT_EQ(proposed.proposal.summary.roles.at("Table"), 3);
    ASSERT_EQ(proposed.tableOf("on").role, "Table");
    for (const auto& text : {"ab", "b", "dd", "hu"}) {
        EXPECT_EQ(proposed.tableOf(text).id, proposed.tableOf("on").id) << text;
    }
    EXPECT_EQ(proposed.parent(proposed.holder("ab")).id, proposed.parent(proposed.holder("dd")).id);
    EXPECT_NE(proposed.holder("ab").id, proposed.holder("b").id);
    ASSERT_EQ(proposed.tableOf("Name ::=").role, "Table");
    for (const auto& text : {"Private Suffix", "Delim ::=", "sign"}) {
        EXPECT_EQ(proposed.tableOf(text).id, proposed.tableOf("Name ::=").id) << text;
    }
    EXPECT_EQ(proposed.holder("Registry Suffix |").id, proposed.holder("Private Suffix").id);
    EXPECT_EQ(proposed.parent(proposed.holder("Name ::=")).id,
              proposed.parent(proposed.holder("Private Suffix")).id);
    for (const auto& text : {"index", "compose"}) {
        EXPECT_EQ(proposed.holder(text).role, "P") << text;
        EXPECT_FALSE(proposed.flagged(proposed.holder(text))) << text;
    }
    for (const auto& text : {"Range", "ok", "[_`a-z{]"}) {
        EXPECT_EQ(proposed.tableOf(text).role, "Table") << text;
    }
    for (const auto& text : {"= 1", "= 3"}) {
        EXPECT_EQ(proposed.holder(text).role, "P") << text;
    }
    const auto& lead = proposed.holder("and what each of them matches:");
    EXPECT_EQ(lead.role, "LBody");
    EXPECT_LT(proposed.byId.at(lead.id), proposed.byId.at(proposed.tableOf("Range").id));
}

// A list item that is its block's only item keeps its line read before the table under it:
// every run of the block is placed once, so the proposal is one a person can accept.
TEST_F(ProposedTables, AListItemOfAWholeBlockOverATableKeepsItsLine) {
    const auto proposed = propose(bulletInLineOverTable());
    ASSERT_EQ(proposed.tableOf("Range").role, "Table");
    const auto& lead =
        proposed.holder("\u2022 Here are some examples of ranges with the flag set:");
    EXPECT_NE(lead.role, "TD");
    EXPECT_LT(proposed.byId.at(lead.id), proposed.byId.at(proposed.tableOf("Range").id));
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
