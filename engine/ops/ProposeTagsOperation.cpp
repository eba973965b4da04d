#include "engine/ops/ProposeTagsOperation.h"

#include "core/pdf/PDFDocument.h"
#include "core/structure/StructurePlan.h"
#include "engine/SourcePdf.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/ops/TagProposer.h"
#include "engine/repair/ContentPlaces.h"

namespace pelorin::engine {

namespace {

// The content items a repair of these bytes cannot mark apart.
std::vector<std::vector<std::string>> inseparable(const SharedBytes& source,
                                                  const PDFInspection& inspection) {
    if (!inspection.content) {
        return {};
    }
    PDFDocument document(source);
    const PageNumbers pages(document.objects());
    return ContentPlaces(pages, inspection.content).inseparable();
}

} // namespace

json::OrderedValue ProposeTagsOperation::run(const json::Value&,
                                             const std::filesystem::path& folder) {
    const auto source = SourcePdf::read(folder);
    const auto inspected = InspectOperation::read(source);
    const auto proposal = TagProposer::propose(inspected.inspection, inspected.boldText,
                                               inseparable(source, inspected.inspection));
    StructurePlan::validate(proposal.items, inspected.inspection);
    return proposal.toJson();
}

} // namespace pelorin::engine
