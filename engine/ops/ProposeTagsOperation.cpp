#include "engine/ops/ProposeTagsOperation.h"

#include "core/structure/StructurePlan.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/ops/SourcePdf.h"
#include "engine/ops/TagProposer.h"

namespace pelorin::engine {

json::OrderedValue ProposeTagsOperation::run(const json::Value&,
                                             const std::filesystem::path& folder) {
    const auto inspection = InspectOperation::inspect(SourcePdf::read(folder));
    const auto proposal = TagProposer::propose(inspection);
    StructurePlan::validate(proposal.items, inspection);
    return proposal.toJson();
}

} // namespace pelorin::engine
