// ISO 14289-1, clause 7.2: tables, lists and tables of contents shall use the structure types
// of ISO 32000-1 (14.8.4.3) in their proper places. Types are compared after role mapping.

#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// A type and the types allowed around it, written "|A|B|".
struct Placement {
    std::string_view type;
    std::string_view allowed;
};

bool isAllowed(std::string_view allowed, const std::string& type) {
    return !type.empty() && allowed.find("|" + type + "|") != std::string_view::npos;
}

std::string listed(std::string_view allowed) {
    std::string text(allowed.substr(1, allowed.size() - 2));
    for (char& letter : text) {
        if (letter == '|') {
            letter = ',';
        }
    }
    return text;
}

std::string shownType(const StructureNode& node) {
    return node.standardType ? *node.standardType : node.type;
}

std::vector<std::string> childTypes(const CheckedDocument& document, const StructureNode& node) {
    std::vector<std::string> types;
    for (int child : node.children) {
        types.push_back(shownType(document.structure().nodes()[static_cast<std::size_t>(child)]));
    }
    return types;
}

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

template <std::size_t index>
void parentRule(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const Placement& placement = parents[index];
    forEachElement(document, placement.type, [&](int, const StructureNode& node) {
        const StructureNode* parent = parentOf(document, node);
        std::string parentType = parent ? shownType(*parent) : "StructTreeRoot";
        outcome.check(isAllowed(placement.allowed, parentType), node.context,
                      std::string(placement.type) + " is enclosed in " + parentType +
                          " instead of " + listed(placement.allowed));
    });
}

constexpr std::array<Placement, 6> children = {{
    {"TR", "|TH|TD|"},
    {"THead", "|TR|"},
    {"TBody", "|TR|"},
    {"TFoot", "|TR|"},
    {"LI", "|Lbl|LBody|"},
    {"TOCI", "|Lbl|Reference|NonStruct|P|TOC|"},
}};

template <std::size_t index>
void childrenRule(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const Placement& placement = children[index];
    forEachElement(document, placement.type, [&](int, const StructureNode& node) {
        std::string wrong;
        for (const std::string& type : childTypes(document, node)) {
            if (wrong.empty() && !isAllowed(placement.allowed, type)) {
                wrong = type;
            }
        }
        outcome.check(wrong.empty(), node.context,
                      std::string(placement.type) + " contains " + wrong + "; only " +
                          listed(placement.allowed) + " may be its children");
    });
}

// A container whose children are an optional Caption and elements of the allowed types.
struct CaptionedContainer {
    std::string_view type;
    std::string_view allowed; // besides Caption
    bool captionMayBeLast;
};

constexpr std::array<CaptionedContainer, 3> containers = {{
    {"Table", "|THead|TBody|TFoot|TR|", true},
    {"L", "|LI|L|", false},
    {"TOC", "|TOC|TOCI|", false},
}};

std::string captionedProblem(const CaptionedContainer& container,
                             const std::vector<std::string>& types) {
    int captions = 0;
    for (std::size_t index = 0; index < types.size(); ++index) {
        if (types[index] == "Caption") {
            ++captions;
            bool first = index == 0;
            bool last = index + 1 == types.size();
            if (!first && !(container.captionMayBeLast && last)) {
                return container.captionMayBeLast ? "Caption is neither its first nor last child"
                                                  : "Caption is not its first child";
            }
        } else if (!isAllowed(container.allowed, types[index])) {
            return "it contains " + types[index];
        }
    }
    return captions > 1 ? "it contains more than one Caption" : "";
}

template <std::size_t index>
void captionedRule(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const CaptionedContainer& container = containers[index];
    forEachElement(document, container.type, [&](int, const StructureNode& node) {
        std::string problem = captionedProblem(container, childTypes(document, node));
        outcome.check(problem.empty(), node.context,
                      std::string(container.type) + " is not structured properly: " + problem);
    });
}

int countOf(const std::vector<std::string>& types, std::string_view type) {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

template <bool head>
void sectionCount(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string_view section = head ? "THead" : "TFoot";
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        outcome.check(countOf(childTypes(document, node), section) <= 1, node.context,
                      "Table contains more than one " + std::string(section));
    });
}

template <bool head>
void sectionNeedsBody(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string_view section = head ? "THead" : "TFoot";
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        std::vector<std::string> types = childTypes(document, node);
        outcome.check(countOf(types, section) == 0 || countOf(types, "TBody") > 0, node.context,
                      "Table contains " + std::string(section) + " but no TBody");
    });
}

// A table attribute (RowSpan, ColSpan) of a cell, 1 when absent or not a positive integer.
long long span(const StructureNode& cell, std::string_view key) {
    QPDFObjectHandle value = attribute(cell, "Table", key);
    if (value.isInteger() && value.getIntValue() > 0) {
        return std::min(value.getIntValue(), 10'000LL);
    }
    return 1;
}

// The widths of the rows of a table laid out on a grid, cells spanning rows and columns; and
// whether a cell spans past the last row.
struct TableGrid {
    std::vector<long long> widths;
    bool spansPastEnd = false;
};

TableGrid layOut(const CheckedDocument& document, const StructureNode& table) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    std::vector<int> rows = tableRows(document, table);
    TableGrid grid;
    grid.widths.assign(rows.size(), 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int child : nodes[static_cast<std::size_t>(rows[row])].children) {
            const StructureNode& cell = nodes[static_cast<std::size_t>(child)];
            if (!isAllowed("|TH|TD|", standardType(cell))) {
                continue;
            }
            long long rowSpan = span(cell, "/RowSpan");
            long long colSpan = span(cell, "/ColSpan");
            if (row + static_cast<std::size_t>(rowSpan) > rows.size()) {
                grid.spansPastEnd = true;
            }
            std::size_t end = std::min(rows.size(), row + static_cast<std::size_t>(rowSpan));
            for (std::size_t covered = row; covered < end; ++covered) {
                grid.widths[covered] += colSpan;
            }
        }
    }
    return grid;
}

void regularRows(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        TableGrid grid = layOut(document, node);
        bool regular = std::adjacent_find(grid.widths.begin(), grid.widths.end(),
                                          std::not_equal_to<>()) == grid.widths.end();
        outcome.check(regular, node.context,
                      "Table rows have different numbers of columns (column and row spans "
                      "included)");
    });
}

void regularColumns(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Table", [&](int, const StructureNode& node) {
        outcome.check(!layOut(document, node).spansPastEnd, node.context,
                      "A table cell spans more rows than the table has");
    });
}

constexpr Rule rules[] = {
    {pdfUA1, "7.2", 3, "SETable",
     "Table element may contain only TR, THead, TBody, TFoot and Caption elements, with at most "
     "one Caption as its first or last child",
     "the children of Table are THead, TBody, TFoot, TR and one Caption first or last",
     captionedRule<0>},
    {pdfUA1, "7.2", 4, "SETR", "TR element shall be contained in Table, THead, TBody or TFoot",
     "the parent of TR is Table, THead, TBody or TFoot", parentRule<0>},
    {pdfUA1, "7.2", 5, "SETHead", "THead element shall be contained in Table",
     "the parent of THead is Table", parentRule<1>},
    {pdfUA1, "7.2", 6, "SETBody", "TBody element shall be contained in Table",
     "the parent of TBody is Table", parentRule<2>},
    {pdfUA1, "7.2", 7, "SETFoot", "TFoot element shall be contained in Table",
     "the parent of TFoot is Table", parentRule<3>},
    {pdfUA1, "7.2", 8, "SETH", "TH element shall be contained in TR", "the parent of TH is TR",
     parentRule<4>},
    {pdfUA1, "7.2", 9, "SETD", "TD element shall be contained in TR", "the parent of TD is TR",
     parentRule<5>},
    {pdfUA1, "7.2", 10, "SETR", "TR element may contain only TH and TD elements",
     "the children of TR are TH and TD", childrenRule<0>},
    {pdfUA1, "7.2", 11, "SETable", "Table element may contain at most one THead element",
     "Table has at most one THead child", sectionCount<true>},
    {pdfUA1, "7.2", 12, "SETable", "Table element may contain at most one TFoot element",
     "Table has at most one TFoot child", sectionCount<false>},
    {pdfUA1, "7.2", 13, "SETable",
     "If Table element contains TFoot element, it shall also contain a TBody element",
     "Table with TFoot has a TBody child", sectionNeedsBody<false>},
    {pdfUA1, "7.2", 14, "SETable",
     "If Table element contains THead element, it shall also contain a TBody element",
     "Table with THead has a TBody child", sectionNeedsBody<true>},
    {pdfUA1, "7.2", 15, "SELI", "LI element shall be contained in L element",
     "the parent of LI is L", parentRule<6>},
    {pdfUA1, "7.2", 18, "SELBody", "LBody element shall be contained in LI element",
     "the parent of LBody is LI", parentRule<7>},
    {pdfUA1, "7.2", 19, "SEL",
     "L element may contain only LI and L elements and at most one Caption as its first child",
     "the children of L are one optional Caption first, then LI and L", captionedRule<1>},
    {pdfUA1, "7.2", 20, "SELI", "LI element may contain only Lbl and LBody elements",
     "the children of LI are Lbl and LBody", childrenRule<4>},
    {pdfUA1, "7.2", 26, "SETOCI", "TOCI element shall be contained in TOC element",
     "the parent of TOCI is TOC", parentRule<8>},
    {pdfUA1, "7.2", 27, "SETOC",
     "TOC element may contain only TOC and TOCI elements and at most one Caption as its first "
     "child",
     "the children of TOC are one optional Caption first, then TOC and TOCI", captionedRule<2>},
    {pdfUA1, "7.2", 28, "SETOCI",
     "TOCI element may contain only Lbl, Reference, NonStruct, P and TOC elements",
     "the children of TOCI are Lbl, Reference, NonStruct, P and TOC", childrenRule<5>},
    {pdfUA1, "7.2", 36, "SETHead", "THead element may contain only TR elements",
     "the children of THead are TR", childrenRule<1>},
    {pdfUA1, "7.2", 37, "SETBody", "TBody element may contain only TR elements",
     "the children of TBody are TR", childrenRule<2>},
    {pdfUA1, "7.2", 38, "SETFoot", "TFoot element may contain only TR elements",
     "the children of TFoot are TR", childrenRule<3>},
    {pdfUA1, "7.2", 42, "SETable",
     "Table rows shall have the same number of columns (taking into account column spans)",
     "every row of the table covers the same number of columns", regularRows},
    {pdfUA1, "7.2", 43, "SETable",
     "Table columns shall have the same number of rows (taking into account row spans)",
     "no cell spans past the last row of the table", regularColumns},
};

} // namespace

RuleTable RuleTables::uaStructureTypes() {
    return rules;
}

} // namespace pelorin::validator
