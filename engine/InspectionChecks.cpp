#include "engine/InspectionChecks.h"

#include "engine/CheckContext.h"
#include "engine/DocumentChecks.h"
#include "engine/InteractiveChecks.h"
#include "engine/StructureChecks.h"

namespace pelorin::engine::InspectionChecks {

std::vector<Finding> run(const PDFInspection& inspection, const InspectionFacts& facts) {
    const CheckContext context(inspection, facts);
    return {
        DocumentChecks::tags(context),
        DocumentChecks::title(context),
        DocumentChecks::language(context),
        DocumentChecks::fonts(context),
        DocumentChecks::text(context),
        StructureChecks::readingOrder(context),
        StructureChecks::headings(context),
        StructureChecks::alternatives(context),
        StructureChecks::formulas(context),
        StructureChecks::tables(context),
        StructureChecks::continuedTables(context),
        StructureChecks::lists(context),
        InteractiveChecks::forms(context),
        InteractiveChecks::buttonStates(context),
        InteractiveChecks::links(context),
        InteractiveChecks::navigation(context),
        DocumentChecks::visual(context),
        DocumentChecks::semantics(context),
        DocumentChecks::assistiveTechnology(context),
    };
}

} // namespace pelorin::engine::InspectionChecks
