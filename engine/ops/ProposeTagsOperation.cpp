#include "engine/ops/ProposeTagsOperation.h"

#include "core/structure/StructurePlan.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/ops/SourcePdf.h"
#include "engine/ops/TagProposer.h"

namespace pelorin::engine {

json::OrderedValue ProposeTagsOperation::run(const json::Value&,
                                             const std::filesystem::path& folder) {
    const auto inspected = InspectOperation::read(SourcePdf::read(folder));
    const auto proposal = TagProposer::propose(inspected.inspection, inspected.boldText);
    StructurePlan::validate(proposal.items, inspected.inspection);
    return proposal.toJson();
}

} // namespace pelorin::engine
