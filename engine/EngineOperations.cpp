#include "engine/EngineOperations.h"

#include "engine/inspect/InspectOperation.h"
#include "engine/ops/AdvisoryFactsOperation.h"
#include "engine/ops/ImageRegionsOperation.h"
#include "engine/ops/PageCopyOperation.h"
#include "engine/ops/ProposeTagsOperation.h"
#include "engine/ops/SearchableCopyOperation.h"
#include "engine/repair/RepairOperation.h"
#include "engine/validation/ParseValidationOperation.h"

namespace pelorin::engine {

const Operations& operations() {
    static const Operations all{
        {"advisory_facts", AdvisoryFactsOperation::run},
        {"image_regions", ImageRegionsOperation::run},
        {"inspect", InspectOperation::run},
        {"page_copy", PageCopyOperation::run},
        {"parse_validation", parseValidation},
        {"propose_tags", ProposeTagsOperation::run},
        {"repair", RepairOperation::run},
        {"searchable_copy", SearchableCopyOperation::run},
    };
    return all;
}

} // namespace pelorin::engine
