// ISO 14289-1, clause 7.2: tables, lists and tables of contents shall use the structure types
// of ISO 32000-1 (14.8.4.3) in their proper places. Types are compared after role mapping.

#include "validator/Decimal.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// A type and the types allowed around it, written "|A|B|".
struct Placement {
    std::string_view type;
    // The bars on both sides of a name matter: isAllowed looks for the name with its bars, so an
    // entry at either end of the list is found only if the outer bars are there too.
    std::string_view allowed;
};

// Wrapping the type in bars makes this a whole-name match: "L" is searched as "|L|" and so isn't
// found in "|LI|", while "TR" is found in "|Table|TR|". An empty name is refused before any
// search.
bool isAllowed(std::string_view allowed, const std::string& type) {
    return !type.empty() && allowed.find("|" + type + "|") != std::string_view::npos;
}

// Prefers the role-mapped type and falls back to the element's own type when there is none, so an
// unmapped custom type still has a name to compare and to show in a message.
std::string shownType(const StructureNode& node) {
    return node.standardType ? *node.standardType : node.type;
}

// Gives one entry per child, in document order and with duplicates kept. captionPlacement reads
// positions from this list and countOf counts repeats in it, so filtering or sorting here would
// change those rules. The children are indexes into the structure's node list, not nodes.
std::vector<std::string> childTypes(const CheckedDocument& document, const StructureNode& node) {
    std::vector<std::string> types;
    for (int child : node.children) {
        types.push_back(shownType(document.structure().nodes()[static_cast<std::size_t>(child)]));
    }
    return types;
}

// The position of an entry is what ties it to a rule: the rule table asks for parentRule<0> to get
// TR and parentRule<8> to get TOCI. Append new entries at the end; inserting one in the middle
// shifts every rule after it to another element.
constexpr std::array<Placement, 9> parents = {{
    {"TR", "|Table|THead|TBody|TFoot|"},
    {"THead", "|Table|"},
    {"TBody", "|Table|"},
    {"TFoot", "|Table|"},
    {"TH", "|TR|"},
    {"TD", "|TR|"},
    {"LI", "|L|"},
    {"LBody", "|LI|"},
    {"TOCI", "|TOC|"},
}};

// The index is a template argument so that each entry of parents yields a plain function of its
// own, with the signature the rule table stores.
template <std::size_t index>
void parentRule(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const Placement& placement = parents[index];
    forEachElement(document, placement.type, [&](int, const StructureNode& node) {
        const StructureNode* parent = parentOf(document, node);
        // An element without a parent node is treated as sitting in StructTreeRoot. That name is
        // on none of the lists in parents, so a TR at the top of the tree fails and is reported as
        // contained in StructTreeRoot.
        std::string parentType = parent ? shownType(*parent) : "StructTreeRoot";
        outcome.check(isAllowed(placement.allowed, parentType), node.context, {parentType});
    });
}

// Picked by position through childrenRule<index>, as with parents, but in another order: here 4 is
// LI, 5 is Table, 6 is L and 7 is TOC. An index can't be carried over from one table to the other.
constexpr std::array<Placement, 8> children = {{
    {"TR", "|TH|TD|"},
    {"THead", "|TR|"},
    {"TBody", "|TR|"},
    {"TFoot", "|TR|"},
    {"LI", "|Lbl|LBody|"},
    {"Table", "|TR|THead|TBody|TFoot|Caption|"},
    {"L", "|L|LI|Caption|"},
    {"TOC", "|TOC|TOCI|Caption|"},
}};

template <std::size_t index>
void childrenRule(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const Placement& placement = children[index];
    forEachElement(document, placement.type, [&](int, const StructureNode& node) {
        // Collects the offending child types, joined by commas and with repeats kept: a TR holding
        // P, TD, P gives "P,P", which becomes the message's argument. An element without children
        // leaves the string empty and passes.
        std::string wrong;
        for (const std::string& type : childTypes(document, node)) {
            if (!isAllowed(placement.allowed, type)) {
                wrong += (wrong.empty() ? "" : ",") + type;
            }
        }
        outcome.check(wrong.empty(), node.context, {wrong});
    });
}

// A container that may hold a Caption first, or also last.
struct CaptionPlace {
    std::string_view type;
    // When true, a Caption as the last child is accepted as well as one in first place.
    bool mayBeLast;
};

// Also picked by position: captionPlacement<0> is Table, <1> is L and <2> is TOC.
constexpr std::array<CaptionPlace, 3> captionPlaces = {{
    {"Table", true},
    {"L", false},
    {"TOC", false},
}};

template <std::size_t index>
void captionPlacement(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const CaptionPlace& place = captionPlaces[index];
    forEachElement(document, place.type, [&](int, const StructureNode& node) {
        std::vector<std::string> types = childTypes(document, node);
        // One past the last position where a Caption would be misplaced. With mayBeLast the final
        // child is left out of the search. The test for an empty list keeps size() - 1 from
        // wrapping around to a huge unsigned value, which would send the loop below past the end
        // of the vector.
        std::size_t end = place.mayBeLast && !types.empty() ? types.size() - 1 : types.size();
        // Starts at 1 because a Caption at index 0 is in order for all three containers. For a
        // Table with TR, Caption, TR, end is 2 and the search stops at 1, so the check fails and
        // reports child 2. For TR, TR, Caption it runs up to end and passes. Two Captions alone in
        // a Table pass here too; oneCaption is what catches them.
        std::size_t misplaced = 1;
        while (misplaced < end && types[misplaced] != "Caption") {
            ++misplaced;
        }
        // Reaching end means no misplaced Caption was found; with no children, 1 is already beyond
        // an end of 0. The argument is the child's position counted from 1, and it means something
        // only when the check fails.
        outcome.check(misplaced >= end, node.context,
                      {decimal(static_cast<long long>(misplaced) + 1)});
    });
}

int countOf(const std::vector<std::string>& types, std::string_view type) {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

// The flag selects the section to count: THead when true, TFoot when false. A table with no such
// section passes.
template <bool head>
void sectionCount(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string_view section = head ? "THead" : "TFoot";
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        outcome.check(countOf(childTypes(document, node), section) <= 1, node.context);
    });
}

template <bool head>
void sectionNeedsBody(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string_view section = head ? "THead" : "TFoot";
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        std::vector<std::string> types = childTypes(document, node);
        // Holds at once when the table lacks the section; otherwise a single TBody is enough. Only
        // presence counts, so the order of the section and the bodies among the children plays no
        // part.
        outcome.check(countOf(types, section) == 0 || countOf(types, "TBody") > 0, node.context);
    });
}

void oneCaption(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        // Counts Captions wherever they stand, leaving their position to captionPlacement. The
        // count itself is passed on for the message.
        int captions = countOf(childTypes(document, node), "Caption");
        outcome.check(captions < 2, node.context, {decimal(captions)});
    });
}

// A table attribute (RowSpan, ColSpan) of a cell, 1 when absent or not a positive integer.
long long span(const StructureNode& cell, std::string_view key) {
    QPDFObjectHandle value = attribute(cell, "Table", key);
    // Zero and negative spans fall through to 1, so callers can rely on a span of at least one row
    // and one column.
    if (value.isInteger() && value.getIntValue() > 0) {
        // Spans are capped at 10000, which keeps the sums and loops in layOut small whatever the
        // file says. A ColSpan of 50000 therefore counts as 10000 in the row widths as well.
        return std::min(value.getIntValue(), 10'000LL);
    }
    return 1;
}

// A table laid out on a grid, row by row, each cell at the first free column and spanning rows
// and columns: the width of each row (a cell spanning past the last row counts in the rows
// there are), the first column that spans another number of rows than the first column (a cell
// spanning past the last row counts the rows it spans), and the cells with whether each covers a
// place another cell already covers. Places are taken up to `maximumPlaces` so that huge spans
// stay bounded; the cells after are not listed.
struct TableGrid {
    // The limit is for the whole table, shared by all its cells, not for each cell.
    static constexpr std::size_t maximumPlaces = 1'000'000;

    struct PlacedCell {
        // Points into the node list that layOut walks, so a grid must not be used after that list
        // has changed or gone.
        const StructureNode* cell;
        bool intersects;
    };

    // Summed from the column spans rather than read off the covered places, so the widths stay
    // complete even after the grid has filled up.
    std::vector<long long> widths;
    // Counted from 0; regularColumns adds 1 for the message. Empty when all columns span the same
    // number of rows.
    std::optional<long long> irregularColumn;
    std::vector<PlacedCell> cells;
};

// Takes the places of a cell at (top, column) on the grid of `covered`: whether one was taken
// already, or nothing when the grid is full.
std::optional<bool> cover(std::set<std::pair<long long, long long>>& covered, long long top,
                          long long column, long long rowSpan, long long colSpan) {
    bool intersects = false;
    for (long long row = top; row < top + rowSpan; ++row) {
        for (long long place = column; place < column + colSpan; ++place) {
            // Tested before each place, so a cell that takes the very last place still gets its
            // answer and the next cell gets none. The places taken by a cell that is cut off here
            // stay in covered.
            if (covered.size() >= TableGrid::maximumPlaces) {
                return std::nullopt;
            }
            // The insertion has to stand left of the ||. The other way round, the first overlap
            // would short-circuit the rest and the cell's remaining places would never be entered.
            // An insertion that reports false means another cell already holds the place.
            intersects = !covered.insert({row, place}).second || intersects;
        }
    }
    return intersects;
}

TableGrid layOut(const CheckedDocument& document, const StructureNode& table) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    std::vector<int> rows = tableRows(document, table);
    TableGrid grid;
    grid.widths.assign(rows.size(), 0);
    std::set<std::pair<long long, long long>> covered;
    // Set once for the whole table and never cleared: after the grid fills up, later rows place no
    // cells either.
    bool full = false;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        long long column = 0;
        for (int child : nodes[static_cast<std::size_t>(rows[row])].children) {
            const StructureNode& cell = nodes[static_cast<std::size_t>(child)];
            // Children other than TH and TD take no place and add no width.
            if (!isAllowed("|TH|TD|", standardType(cell))) {
                continue;
            }
            long long rowSpan = span(cell, "/RowSpan");
            long long colSpan = span(cell, "/ColSpan");
            std::size_t end = row + static_cast<std::size_t>(rowSpan);
            // Widths grow only in rows that exist: in a table of two rows, a cell in the second
            // with RowSpan 3 has end 4, cut to 2, and widens that row alone. This is done before
            // the test of full, so every cell counts.
            for (std::size_t spanned = row; spanned < std::min(end, rows.size()); ++spanned) {
                grid.widths[spanned] += colSpan;
            }
            auto top = static_cast<long long>(row);
            // Skips places held by cells spanning down from earlier rows. This frees only the
            // cell's first place, so a wide cell can still run into one: if row 0 holds A and then
            // B with RowSpan 2, a first cell in row 1 with ColSpan 2 starts at column 0 and meets
            // B at column 1.
            while (!full && covered.count({top, column}) > 0) {
                ++column;
            }
            if (!full) {
                std::optional<bool> intersects = cover(covered, top, column, rowSpan, colSpan);
                full = !intersects;
                // A cell that no longer fits is left out of the list, because whether it overlaps
                // wasn't settled.
                if (intersects) {
                    grid.cells.push_back({&cell, *intersects});
                }
            }
            column += colSpan;
        }
    }
    std::map<long long, long long> rowsOfColumn;
    // The set holds each place once, so a place claimed by two overlapping cells adds one row to
    // its column, not two.
    for (const auto& [row, place] : covered) {
        ++rowsOfColumn[place];
    }
    for (const auto& [place, count] : rowsOfColumn) {
        // The map is ordered, so begin() is the leftmost column and the first mismatch is the
        // leftmost one. With two cells in row 0 and one in row 1, column 0 has 2 rows and column 1
        // has 1, giving irregularColumn 1. When no place is covered the loop doesn't run, and
        // begin() is not dereferenced.
        if (count != rowsOfColumn.begin()->second) {
            grid.irregularColumn = place;
            break;
        }
    }
    return grid;
}

void cellsApart(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Table", [&](int, const StructureNode& table) {
        // Reports per cell, not per table, and the overlap falls on the cell laid out later; the
        // one that held the place first passes. The loop keeps the whole temporary grid alive
        // because cells is a data member of it; an accessor returning a reference would not give
        // that guarantee in every language version.
        for (const TableGrid::PlacedCell& placed : layOut(document, table).cells) {
            outcome.check(!placed.intersects, placed.cell->context);
        }
    });
}

// The first row whose width differs from the first row's, when there is one.
std::optional<std::size_t> irregularRow(const TableGrid& grid) {
    // Starts at the second row, so a grid with no rows or just one has no irregular row.
    for (std::size_t row = 1; row < grid.widths.size(); ++row) {
        if (grid.widths[row] != grid.widths[0]) {
            return row;
        }
    }
    return std::nullopt;
}

// Rows of different widths, judged by the first row whose width differs from the first row's.
// The first row sets the number of columns of the table. A row that needs more columns has cells
// that run past the table's last column, so it has no width on that grid: rule 42 names only the
// row. A row that fills fewer columns leaves places empty: rule 43 names the row with both widths.
// Spans count either way: a cell spanning rows widens each row it reaches, one spanning columns
// widens its own row.
template <bool wider>
void regularRows(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        TableGrid grid = layOut(document, node);
        std::optional<std::size_t> row = irregularRow(grid);
        // Only the first irregular row decides, so a table fails at most one of the two variants.
        // Widths 3, 4, 2 stop at the second row, which is wider: regularRows<true> fails and
        // regularRows<false> passes, though the third row is narrower. Widths 3, 2 fail
        // regularRows<false> with row 2 and the widths 3 and 2.
        bool fails = row && (grid.widths[*row] > grid.widths[0]) == wider;
        outcome.check(!fails, node.context,
                      {row ? decimal(static_cast<long long>(*row) + 1) : "",
                       decimal(grid.widths[0]), row ? decimal(grid.widths[*row]) : ""});
    });
}

void regularColumns(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        // Each rule that needs a grid lays the table out anew; nothing is kept between them.
        std::optional<long long> column = layOut(document, node).irregularColumn;
        // The column is turned to counting from 1, to match the message's "columns 1 and %1".
        outcome.check(!column, node.context, {column ? decimal(*column + 1) : ""});
    });
}

// The last field is the function that does the checking, and its template argument must fit the
// element the entry describes. A wrong index within range still compiles and checks another
// element. A message with %1 needs a function that passes arguments, in the order of the
// placeholders; sectionCount, sectionNeedsBody and cellsApart pass none. Rules 42 and 43 share
// regularRows, and 42 uses only the first of its three arguments.
constexpr Rule uaStructureTypeRules[] = {
    {pdfUA1, "7.2", 3, "SETable",
     "Table element may contain only TR, THead, TBody, TFoot and Caption elements",
     "kidsStandardTypes.split('&').filter(elem => elem != 'TR' && elem != 'THead' && elem != "
     "'TBody' && elem != 'TFoot' && elem != 'Caption').length == 0 || kidsStandardTypes == ''",
     "Table element contains %1 element(s) instead of TR, THead, TBode, TFoot or Caption",
     childrenRule<5>},
    {pdfUA1, "7.2", 4, "SETR",
     "TR element should be contained in Table, THead, TBody or TFoot element",
     "/^(Table|THead|TBody|TFoot)$/.test(parentStandardType)",
     "TR element contained in %1 instead of Table, THead, TBody or TFoot element", parentRule<0>},
    {pdfUA1, "7.2", 5, "SETHead", "THead element should be contained in Table element",
     "parentStandardType == 'Table'", "THead element contained in %1 instead of Table element",
     parentRule<1>},
    {pdfUA1, "7.2", 6, "SETBody", "TBody element should be contained in Table element",
     "parentStandardType == 'Table'", "TBody element contained in %1 instead of Table element",
     parentRule<2>},
    {pdfUA1, "7.2", 7, "SETFoot", "TFoot element should be contained in Table element",
     "parentStandardType == 'Table'", "TFoot element contained in %1 instead of Table element",
     parentRule<3>},
    {pdfUA1, "7.2", 8, "SETH", "TH element should be contained in TR element",
     "parentStandardType == 'TR'", "TH element contained in %1 instead of TR element",
     parentRule<4>},
    {pdfUA1, "7.2", 9, "SETD", "TD element should be contained in TR element",
     "parentStandardType == 'TR'", "TD element contained in %1 instead of TR element",
     parentRule<5>},
    {pdfUA1, "7.2", 10, "SETR", "TR element may contain only TH and TD elements",
     "/^(TH|TD)(&(TH|TD))*$/.test(kidsStandardTypes) || kidsStandardTypes == ''",
     "TR element contains %1 element(s) instead of TH or TD", childrenRule<0>},
    {pdfUA1, "7.2", 11, "SETable", "Table element should contain zero or one THead kid",
     "kidsStandardTypes.split('&').filter(elem => elem == 'THead').length <= 1",
     "Table element contains more than one THead kid", sectionCount<true>},
    {pdfUA1, "7.2", 12, "SETable", "Table element should contain zero or one TFoot kid",
     "kidsStandardTypes.split('&').filter(elem => elem == 'TFoot').length <= 1",
     "Table element contains more than one TFoot kid", sectionCount<false>},
    {pdfUA1, "7.2", 13, "SETable",
     "If Table element contains TFoot kid, Table element should contain one or more TBody kids",
     "kidsStandardTypes.split('&').filter(elem => elem == 'TFoot').length == 0 || "
     "kidsStandardTypes.split('&').filter(elem => elem == 'TBody').length > 0",
     "Table element contains TFoot kid, but does not contain TBody kids", sectionNeedsBody<false>},
    {pdfUA1, "7.2", 14, "SETable",
     "If Table element contains THead kid, Table element should contain one or more TBody kids",
     "kidsStandardTypes.split('&').filter(elem => elem == 'THead').length == 0 || "
     "kidsStandardTypes.split('&').filter(elem => elem == 'TBody').length > 0",
     "Table element contains THead kid, but does not contain TBody kids", sectionNeedsBody<true>},
    {pdfUA1, "7.2", 15, "SETableCell", "A table cell shall not have intersection with other cells",
     "hasIntersection != true", "Table cell has intersection with other cells", cellsApart},
    {pdfUA1, "7.2", 16, "SETable",
     "Table element may contain a Caption element as its first or last kid",
     "kidsStandardTypes.indexOf('&Caption&') < 0",
     "Table element contains Caption as its %1 child instead of first or last one",
     captionPlacement<0>},
    {pdfUA1, "7.2", 17, "SELI", "LI element should be contained in L element",
     "parentStandardType == 'L'", "LI element contained in %1 instead of L element", parentRule<6>},
    {pdfUA1, "7.2", 18, "SELBody", "LBody element should be contained in LI element",
     "parentStandardType == 'LI'", "LBody element contained in %1 instead of LI element",
     parentRule<7>},
    {pdfUA1, "7.2", 19, "SEL", "L element may contain only L, LI and Caption elements",
     "kidsStandardTypes.split('&').filter(elem => elem != 'L' && elem != 'LI' && elem != "
     "'Caption').length == 0 || kidsStandardTypes == ''",
     "L element contains %1 element(s) instead of L, LI or Caption", childrenRule<6>},
    {pdfUA1, "7.2", 20, "SELI", "LI element may contain only Lbl and LBody elements",
     "/^(Lbl|LBody)(&(Lbl|LBody))*$/.test(kidsStandardTypes) || kidsStandardTypes == ''",
     "LI element contains %1 element(s) instead of Lbl or LBody", childrenRule<4>},
    {pdfUA1, "7.2", 26, "SETOCI", "TOCI element should be contained in TOC element",
     "parentStandardType == 'TOC'", "TOCI element contained in %1 instead of TOC element",
     parentRule<8>},
    {pdfUA1, "7.2", 27, "SETOC", "TOC element may contain only TOC, TOCI and Caption elements",
     "kidsStandardTypes.split('&').filter(elem => elem != 'TOC' && elem != 'TOCI' && elem != "
     "'Caption').length == 0 || kidsStandardTypes == ''",
     "TOC element contains %1 element(s) instead of TOC, TOCI or Caption", childrenRule<7>},
    {pdfUA1, "7.2", 28, "SETOC", "TOC element may contain a Caption element only as its first kid",
     "kidsStandardTypes == '' || kidsStandardTypes.split('&').slice(1).findIndex(elem => elem == "
     "'Caption') < 0",
     "TOC element contains Caption as its %1 child instead of first one", captionPlacement<2>},
    {pdfUA1, "7.2", 36, "SETHead", "THead element may contain only TR elements",
     "kidsStandardTypes.split('&').filter(elem => elem != 'TR').length == 0 || kidsStandardTypes "
     "== ''",
     "THead element contains %1 element(s) instead of TR", childrenRule<1>},
    {pdfUA1, "7.2", 37, "SETBody", "TBody element may contain only TR elements",
     "kidsStandardTypes.split('&').filter(elem => elem != 'TR').length == 0 || kidsStandardTypes "
     "== ''",
     "TBody element contains %1 element(s) instead of TR", childrenRule<2>},
    {pdfUA1, "7.2", 38, "SETFoot", "TFoot element may contain only TR elements",
     "kidsStandardTypes.split('&').filter(elem => elem != 'TR').length == 0 || kidsStandardTypes "
     "== ''",
     "TFoot element contains %1 element(s) instead of TR", childrenRule<3>},
    {pdfUA1, "7.2", 39, "SETable", "Table element may contain only one Caption element",
     "kidsStandardTypes.split('&').filter(elem => elem == 'Caption').length < 2",
     "Table element contains %1 Caption elements instead of one", oneCaption},
    {pdfUA1, "7.2", 40, "SEL", "L element may contain a Caption element only as its first kid",
     "kidsStandardTypes == '' || kidsStandardTypes.split('&').slice(1).findIndex(elem => elem == "
     "'Caption') < 0",
     "L element contains Caption as its %1 child instead of first one", captionPlacement<1>},
    {pdfUA1, "7.2", 41, "SETable",
     "Table columns shall have the same number of rows (taking into account row spans)",
     "numberOfColumnWithWrongRowSpan == null",
     "Table columns 1 and %1 span different number of rows", regularColumns},
    {pdfUA1, "7.2", 42, "SETable",
     "Table rows shall have the same number of columns (taking into account column spans)",
     "numberOfRowWithWrongColumnSpan == null || wrongColumnSpan != null",
     "Table rows 1 and %1 span different number of columns", regularRows<true>},
    {pdfUA1, "7.2", 43, "SETable",
     "Table rows shall have the same number of columns (taking into account column spans)",
     "numberOfRowWithWrongColumnSpan == null || wrongColumnSpan == null",
     "Table rows 1 and %1 span different number of columns (%2 and %3 respectively)",
     regularRows<false>},
};

} // namespace

// The one way into these rules from elsewhere: the table and its check functions sit in an unnamed
// namespace and can't be named outside this source file.
RuleTable RuleTables::uaStructureTypes() {
    return uaStructureTypeRules;
}

} // namespace pelorin::validator
