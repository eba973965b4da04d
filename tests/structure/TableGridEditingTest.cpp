#include "core/structure/TableGrid.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelorin {
namespace {

using namespace test;

constexpr const char* twoOrMore = "Select two or more cells in this table.";
constexpr const char* oneGroup =
    "Merge cells within one table row group. Page sections retain their own rows.";
constexpr const char* rectangle =
    "Select a complete rectangle of cells. A merge cannot cross unselected cells.";
constexpr const char* splitDraft = "Split a combined draft cell spanning one row. Existing direct "
                                   "content or text alternatives need an explicit structure edit.";
constexpr const char* splitParts =
    "This cell needs one retained content group for each column before it can be split.";
constexpr const char* joinShape =
    "Join tables with the same column count and parent, within the 100-row grid limit.";
constexpr const char* joinNext = "Join the next consecutive table with direct rows. Arrange its "
                                 "row groups in the structure workspace first.";
constexpr const char* noSection = "This table has no later section to separate.";

Plan headed(Plan plan, const std::vector<std::pair<std::string, std::string>>& headers) {
    for (const auto& [id, scope] : headers) {
        find(plan, id).role = "TH";
        find(plan, id).scope = scope;
    }
    return plan;
}

// The one element the merge added (its id is new).
const StructureItem& added(const Plan& before, const Plan& after) {
    const auto ids = idsOf(before);
    return *std::ranges::find_if(after, [&](const StructureItem& item) {
        return std::ranges::find(ids, item.id) == ids.end();
    });
}

TEST(TableGridMerge, RefusesWhatIsNotOneRectangleOfOneGroup) {
    Plan plan = tablePlan({{"a", "b"}, {"c", "d"}});
    plan.push_back(element("T2", "Table", "Doc"));
    plan.push_back(element("R9", "TR", "T2"));
    plan.push_back(element("z", "TD", "R9"));
    const auto merge = [&](const Plan& changed, std::set<std::string> selected) {
        return sentenceOf([&] { TableGrid::merge(changed, "T", selected); });
    };
    EXPECT_EQ(merge(plan, {"a"}), twoOrMore);
    EXPECT_EQ(merge(plan, {"a", "z"}), twoOrMore);
    EXPECT_EQ(merge(plan, {"a", "b", "c"}), rectangle);

    Plan grouped = plan;
    grouped.insert(grouped.begin() + 2, element("head", "THead", "T"));
    find(grouped, "R0").parent = "head";
    EXPECT_EQ(merge(grouped, {"a", "c"}), oneGroup);
    EXPECT_EQ(sentenceOf([&] {
                  TableGrid::merge(plan, "z", {"a", "b"});
              }),
              "Select a table to open its grid.");
}

TEST(TableGridMerge, BlockBecomesOneCellHoldingItsFormerCells) {
    Plan plan = tablePlan({{"a", "b", "e"}, {"c", "d", "f"}});
    plan.push_back(element("s", "Span", "a"));
    find(plan, "e").headers = Ids{"b", "a", "zz"};
    const Plan merged = TableGrid::merge(plan, "T", {"a", "b", "c", "d"});
    const StructureItem& cell = added(plan, merged);
    EXPECT_EQ(idsOf(merged),
              (Ids{"Doc", "T", "R0", cell.id, "a", "b", "e", "R1", "c", "d", "f", "s"}));
    StructureItem expected = element(cell.id, "TD", "R0");
    expected.scope = "";
    expected.rowSpan = expected.colSpan = 2;
    expected.headers.emplace();
    EXPECT_EQ(cell, expected);
    EXPECT_EQ(find(merged, "a"), element("a", "Div", cell.id));
    EXPECT_EQ(find(merged, "d"), element("d", "P", cell.id));
    EXPECT_EQ(find(merged, "e").headers, (Ids{cell.id, "zz"}));
    EXPECT_EQ(TableGrid(merged, "T").slots(),
              (std::vector<Ids>{{cell.id, cell.id, "e"}, {cell.id, cell.id, "f"}}));
}

TEST(TableGridMerge, HeaderScopesAndReferencesCombine) {
    const Plan plan = headed(tablePlan({{"h1", "h2", "h3"}, {"d1", "d2", "d3"}}),
                             {{"h1", "Column"}, {"h2", "Row"}, {"h3", "Column"}});
    Plan referenced = plan;
    find(referenced, "d1").headers = Ids{"h2", "h1"};
    const Plan both = TableGrid::merge(referenced, "T", {"h1", "h2"});
    const StructureItem& cell = added(referenced, both);
    EXPECT_EQ(cell.role, "TH");
    EXPECT_EQ(cell.scope, "Both");
    EXPECT_EQ(find(both, "d1").headers, Ids{cell.id});

    Plan mixed = plan;
    find(mixed, "h2").role = "TD";
    find(mixed, "h2").scope = "";
    const Plan column = TableGrid::merge(mixed, "T", {"h2", "h3"});
    EXPECT_EQ(added(mixed, column).role, "TH");
    EXPECT_EQ(added(mixed, column).scope, "Column");
}

TEST(TableGridSplit, MergedHeaderSplitsBackIntoItsColumns) {
    Plan plan =
        headed(tablePlan({{"h1", "h2"}, {"d1", "d2"}}), {{"h1", "Column"}, {"h2", "Column"}});
    find(plan, "d2").headers = Ids{"h2"};
    const Plan merged = TableGrid::merge(plan, "T", {"h1", "h2"});
    const std::string cell = added(plan, merged).id;
    const Plan split = TableGrid::split(merged, "T", cell, {});
    EXPECT_EQ(idsOf(split), (Ids{"Doc", "T", "R0", "h1", "h2", "R1", "d1", "d2"}));
    for (const std::string id : {"h1", "h2"}) {
        StructureItem expected = element(id, "TH", "R0");
        expected.scope = "Column";
        expected.headers.emplace();
        expected.rowSpan = expected.colSpan = 1;
        EXPECT_EQ(find(split, id), expected);
    }
    EXPECT_EQ(find(split, "d2").headers, (Ids{"h1", "h2"}));
    EXPECT_EQ(TableGrid(split, "T").slots()[0], (Ids{"h1", "h2"}));
}

TEST(TableGridSplit, RefusesCellsItCannotSplit) {
    Plan plan = tablePlan({{"a", "b", "c"}, {"d", "e", "f"}});
    const Plan wide = TableGrid::merge(plan, "T", {"a", "b"});
    const std::string cell = added(plan, wide).id;
    const auto split = [&](const Plan& changed, const std::string& id,
                           std::unordered_set<std::string> existing = {}) {
        return sentenceOf([&] { TableGrid::split(changed, "T", id, existing); });
    };
    EXPECT_EQ(split(wide, cell, {cell}), splitDraft);
    EXPECT_EQ(split(wide, "c"), splitDraft);
    Plan described = wide;
    find(described, cell).alt = "Totals";
    EXPECT_EQ(split(described, cell), splitDraft);
    const Plan tall = TableGrid::merge(plan, "T", {"a", "d"});
    EXPECT_EQ(split(tall, added(plan, tall).id), splitDraft);

    const Plan threeWide = TableGrid::merge(plan, "T", {"a", "b", "c"});
    Plan twoParts = threeWide;
    std::erase_if(twoParts, [](const StructureItem& item) { return item.id == "c"; });
    EXPECT_EQ(split(twoParts, added(plan, threeWide).id), splitParts);
    Plan withContent = wide;
    find(withContent, cell).content = {"c9"};
    EXPECT_EQ(split(withContent, cell), splitParts);
}

TEST(TableGridHeaders, HeadersReachByScopeWithinTheirGroups) {
    Plan plan{element("Doc", "Document"),     element("T", "Table", "Doc"),
              element("head", "THead", "T"),  element("R0", "TR", "head"),
              element("hA", "TD", "R0"),      element("hB", "TD", "R0"),
              element("body1", "TBody", "T"), element("R1", "TR", "body1"),
              element("r1", "TD", "R1"),      element("x1", "TD", "R1"),
              element("foot", "TFoot", "T"),  element("R2", "TR", "foot"),
              element("y0", "TD", "R2"),      element("y1", "TD", "R2")};
    EXPECT_EQ(sentenceOf([&] { TableGrid::associateHeaders(plan, "T"); }),
              "Assign Row, Column or Both scope to the header cells first.");
    plan = headed(plan, {{"hA", "Column"}, {"hB", "Column"}, {"r1", "Row"}});
    find(plan, "y1").headers = Ids{"stale"};
    const Plan associated = TableGrid::associateHeaders(plan, "T");
    EXPECT_EQ(find(associated, "x1").headers, (Ids{"hB", "r1"}));
    EXPECT_EQ(find(associated, "y0").headers, Ids{"hA"});
    EXPECT_EQ(find(associated, "y1").headers, Ids{"hB"});
    EXPECT_FALSE(find(associated, "r1").headers);

    // A row header of one body does not reach the next body's cells.
    Plan bodies = plan;
    find(bodies, "foot").role = "TBody";
    find(bodies, "R2").parent = "foot";
    find(bodies, "y0").role = "TH";
    find(bodies, "y0").scope = "Row";
    find(bodies, "r1").scope = "Both";
    const Plan bodiesAssociated = TableGrid::associateHeaders(bodies, "T");
    EXPECT_EQ(find(bodiesAssociated, "y1").headers, (Ids{"hB", "y0"}));

    const Plan unreached =
        TableGrid::associateHeaders(headed(tablePlan({{"h", "d"}}), {{"h", "Column"}}), "T");
    EXPECT_EQ(find(unreached, "d").headers, Ids{});
}

// A table `id` below `parent` with `rows` rows of `columns` cells, ids prefixed with the table's.
Plan tableOf(const std::string& id, const std::string& parent, int rows, int columns) {
    Plan plan{element(id, "Table", parent)};
    for (int r = 0; r < rows; ++r) {
        const std::string row = id + ".R" + std::to_string(r);
        plan.push_back(element(row, "TR", id));
        for (int c = 0; c < columns; ++c)
            plan.push_back(element(row + "." + std::to_string(c), "TD", row));
    }
    return plan;
}

Plan document(std::vector<Plan> parts) {
    Plan plan{element("Doc", "Document"), element("Sect", "Sect", "Doc")};
    for (const Plan& part : parts)
        plan.insert(plan.end(), part.begin(), part.end());
    return plan;
}

TEST(TableGridJoin, RefusesTablesThatDoNotFollowEachOther) {
    const auto join = [](const Plan& plan, const std::string& first, const std::string& second) {
        return sentenceOf([&] { TableGrid::join(plan, first, second); });
    };
    EXPECT_EQ(join(document({tableOf("A", "Doc", 1, 3), tableOf("B", "Doc", 1, 4)}), "A", "B"),
              joinShape);
    EXPECT_EQ(join(document({tableOf("A", "Doc", 60, 2), tableOf("B", "Doc", 60, 2)}), "A", "B"),
              joinShape);
    EXPECT_EQ(join(document({tableOf("A", "Doc", 1, 2), tableOf("B", "Sect", 1, 2)}), "A", "B"),
              joinShape);
    EXPECT_EQ(join(document({tableOf("A", "Doc", 1, 2)}), "A", "A"), joinShape);
    EXPECT_EQ(join(document({tableOf("A", "Doc", 1, 2),
                             {element("p", "P", "Doc")},
                             tableOf("B", "Doc", 1, 2)}),
                   "A", "B"),
              joinNext);
    Plan bodied = document({tableOf("A", "Doc", 1, 2), tableOf("B", "Doc", 1, 2)});
    bodied.push_back(element("Bbody", "TBody", "B"));
    find(bodied, "B.R0").parent = "Bbody";
    EXPECT_EQ(join(bodied, "A", "B"), joinNext);
}

TEST(TableGridJoin, JoinedTablesSeparateAgain) {
    Plan plan = document({tableOf("A", "Doc", 2, 2), tableOf("B", "Doc", 1, 2)});
    find(plan, "A.R0.0").role = "TH";
    find(plan, "A.R0.0").scope = "Column";
    const Plan joined = TableGrid::join(plan, "A", "B");
    const TableGrid grid(joined, "A");
    EXPECT_EQ(grid.rowIDs(), (Ids{"A.R0", "A.R1", "B.R0"}));
    const std::string body = joined[3].id;
    EXPECT_EQ(joined[3].role, "TBody");
    EXPECT_EQ(joined[3].parent, "A");
    EXPECT_EQ(find(joined, "A.R0").parent, body);
    EXPECT_EQ(find(joined, "B").role, "TBody");
    EXPECT_EQ(find(joined, "B").parent, "A");

    Plan linked = joined;
    find(linked, "B.R0.0").headers = Ids{"A.R0.0"};
    find(linked, "A.R1.0").headers = Ids{"A.R0.0"};
    const Plan separated = TableGrid::separateLastSection(linked, "A");
    EXPECT_EQ(find(separated, "B"), find(plan, "B"));
    EXPECT_EQ(find(separated, "B.R0.0").headers, Ids{});
    EXPECT_EQ(find(separated, "A.R1.0").headers, Ids{"A.R0.0"});
    EXPECT_EQ(TableGrid(separated, "B").rowIDs(), Ids{"B.R0"});
    EXPECT_EQ(TableGrid(separated, "A").rowIDs(), (Ids{"A.R0", "A.R1"}));
    EXPECT_EQ(find(separated, "A.R0").parent, body);

    EXPECT_EQ(sentenceOf([&] { TableGrid::separateLastSection(separated, "A"); }), noSection);
    Plan footed = joined;
    footed.push_back(element("foot", "TFoot", "A"));
    footed.push_back(element("F.R", "TR", "foot"));
    footed.push_back(element("F.0", "TD", "F.R"));
    footed.push_back(element("F.1", "TD", "F.R"));
    EXPECT_EQ(sentenceOf([&] { TableGrid::separateLastSection(footed, "A"); }), noSection);
    EXPECT_EQ(sentenceOf([&] { TableGrid::separateLastSection(joined, "nothing"); }), noSection);
}

} // namespace
} // namespace pelorin
