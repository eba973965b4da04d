// Times the whole-plan structure operations and the read-only views built from a draft on the
// largest plan (100,000 elements in chains of the deepest allowed nesting), and, for their growth,
// the structure preview of one list of 10,000 and of 40,000 items and the header candidates of a
// cell of a table of 10,000 and of 40,000 cells with an edit for every fourth cell, and prints the
// best of five runs of each in milliseconds:
//   bench_structure_plan

#include "Pelorin/model/structure/HeaderCandidates.h"
#include "bench/BestTime.h"
#include "core/structure/ReadingOverlayModel.h"
#include "core/structure/StructurePlan.h"
#include "core/structure/StructurePreview.h"
#include "core/structure/StructureRow.h"
#include "core/structure/StructureText.h"
#include "tests/structure/PlanTesting.h"

#include <functional>
#include <iostream>

namespace {

// A document holding one list of `items` list items.
pelorin::PDFInspection longList(std::size_t items) {
    std::vector<pelorin::PDFNode> nodes = {pelorin::test::node("doc", "Document", std::nullopt),
                                           pelorin::test::node("list", "L", "doc")};
    for (std::size_t item = 0; item < items; ++item)
        nodes.push_back(pelorin::test::node("item-" + std::to_string(item), "LI", "list"));
    return pelorin::test::tagged(std::move(nodes));
}

// A document holding one table of `cells` cells in rows of 40, headers in the first row, and a
// draft that edits every fourth cell.
std::pair<pelorin::PDFInspection, pelorin::PDFEdits> editedTable(std::size_t cells) {
    using pelorin::test::node;
    std::vector<pelorin::PDFNode> nodes = {node("doc", "Document", std::nullopt),
                                           node("table", "Table", "doc")};
    pelorin::PDFEdits draft;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::string row = "row-" + std::to_string(cell / 40);
        if (cell % 40 == 0)
            nodes.push_back(node(row, "TR", "table"));
        const std::string id = "cell-" + std::to_string(cell);
        nodes.push_back(node(id, cell < 40 ? "TH" : "TD", row));
        if (cell % 4 == 0) {
            pelorin::NodeEdit edit;
            edit.id = id;
            edit.alt = "Edited cell";
            draft.nodes.push_back(edit);
        }
    }
    return {pelorin::test::tagged(std::move(nodes)), std::move(draft)};
}

} // namespace

int main() {
    using namespace pelorin;
    const auto [plan, inspection] = test::largestPlan();
    PDFEdits draft;
    draft.structure = plan;
    const PDFInspection list = longList(10'000);
    const PDFInspection longerList = longList(40'000);
    const auto table = editedTable(10'000);
    const auto largerTable = editedTable(40'000);
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"validate", [&] { StructurePlan::validate(plan, inspection); }},
        {"tableIDs", [&] { StructurePlan::tableIDs(plan); }},
        {"initial", [&] { StructurePlan::initial(inspection); }},
        {"moving", [&] { StructurePlan::moving("50000", "2", "1", plan); }},
        {"StructureText", [&] { StructureText(plan, inspection); }},
        {"StructureRow.rows", [&] { StructureRow::rows(inspection, draft); }},
        {"ReadingOverlayModel", [&] { ReadingOverlayModel(inspection, draft); }},
        {"StructurePreview.rows", [&] { StructurePreview::rows(inspection, draft); }},
        {"StructurePreview.list10000", [&] { StructurePreview::rows(list, {}); }},
        {"StructurePreview.list40000", [&] { StructurePreview::rows(longerList, {}); }},
        {"headerCandidates.cells10000",
         [&] { headerCandidates(table.first, table.second, "cell-5001"); }},
        {"headerCandidates.cells40000",
         [&] { headerCandidates(largerTable.first, largerTable.second, "cell-5001"); }},
    };
    try {
        for (const auto& [name, run] : operations)
            std::cout << name << ": " << bench::bestMilliseconds(run, 5) << " ms\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
