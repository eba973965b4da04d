#include "engine/EngineOperations.h"

#include "engine/ParseValidationOperation.h"

namespace pelorin::engine {

const Operations& operations() {
    static const Operations all{
        {"parse_validation", parseValidation},
    };
    return all;
}

} // namespace pelorin::engine
