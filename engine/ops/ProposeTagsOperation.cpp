#include "engine/ops/ProposeTagsOperation.h"

#include "core/pdf/PDFDocument.h"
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
    const auto proposal =
        TagProposer::propose(inspected.inspection, inspected.boldText, inspected.fixedPitchText,
                             inspected.linkTargets, inseparable(source, inspected.inspection));
    // The engine answers only with what the application's acceptance of a proposal takes, by
    // the same rule: a proposal it could not accept fails here with that rule's sentence.
    proposal.accepted(inspected.inspection);
    return proposal.toJson();
}

} // namespace pelorin::engine
