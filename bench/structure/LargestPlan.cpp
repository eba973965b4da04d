// Times the whole-plan structure operations and the read-only views built from a draft on the
// largest plan (100,000 elements in chains of the deepest allowed nesting) and prints the best of
// five runs of each in milliseconds:
//   bench_structure_plan

#include "core/structure/ReadingOverlayModel.h"
#include "core/structure/StructurePlan.h"
#include "core/structure/StructurePreview.h"
#include "core/structure/StructureRow.h"
#include "core/structure/StructureText.h"
#include "tests/structure/PlanTesting.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>

namespace {

double bestMilliseconds(const std::function<void()>& run) {
    double best = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        best = attempt == 0 ? elapsed.count() : std::min(best, elapsed.count());
    }
    return best;
}

} // namespace

int main() {
    using namespace pelorin;
    const auto [plan, inspection] = test::largestPlan();
    PDFEdits draft;
    draft.structure = plan;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"validate", [&] { StructurePlan::validate(plan, inspection); }},
        {"tableIDs", [&] { StructurePlan::tableIDs(plan); }},
        {"initial", [&] { StructurePlan::initial(inspection); }},
        {"moving", [&] { StructurePlan::moving("50000", "2", "1", plan); }},
        {"StructureText", [&] { StructureText(plan, inspection); }},
        {"StructureRow.rows", [&] { StructureRow::rows(inspection, draft); }},
        {"ReadingOverlayModel", [&] { ReadingOverlayModel(inspection, draft); }},
        {"StructurePreview.rows", [&] { StructurePreview::rows(inspection, draft); }},
    };
    try {
        for (const auto& [name, run] : operations)
            std::cout << name << ": " << bestMilliseconds(run) << " ms\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
