#include "engine/checks/InspectionChecks.h"

#include "engine/checks/CheckContext.h"
#include "engine/checks/DocumentChecks.h"
#include "engine/checks/InteractiveChecks.h"
#include "engine/checks/StructureChecks.h"

#include <array>

namespace pelorin::engine::InspectionChecks {

namespace {

constexpr std::array<Check, 20> checks = {{
    {"tags", DocumentChecks::tags},
    {"title", DocumentChecks::title},
    {"language", DocumentChecks::language},
    {"fonts", DocumentChecks::fonts},
    {"text", DocumentChecks::text},
    {"reading-order", StructureChecks::readingOrder},
    {"tab-order", InteractiveChecks::tabOrder},
    {"headings", StructureChecks::headings},
    {"alternatives", StructureChecks::alternatives},
    {"formulas", StructureChecks::formulas},
    {"tables", StructureChecks::tables},
    {"continued-table-readers", StructureChecks::continuedTables},
    {"lists", StructureChecks::lists},
    {"forms", InteractiveChecks::forms},
    {"button-states", InteractiveChecks::buttonStates},
    {"links", InteractiveChecks::links},
    {"navigation", InteractiveChecks::navigation},
    {"visual", DocumentChecks::visual},
    {"semantics", DocumentChecks::semantics},
    {"assistive-technology", DocumentChecks::assistiveTechnology},
}};

} // namespace

std::span<const Check> table() {
    return checks;
}

std::vector<Finding> run(const PDFInspection& inspection, const InspectionFacts& facts) {
    const CheckContext context(inspection, facts);
    std::vector<Finding> findings;
    findings.reserve(checks.size());
    for (const auto& check : checks) {
        findings.push_back(check.check(context, check.id));
    }
    return findings;
}

} // namespace pelorin::engine::InspectionChecks
