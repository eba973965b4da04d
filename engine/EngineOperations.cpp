#include "engine/EngineOperations.h"

namespace pelorin::engine {

const Operations& operations() {
    static const Operations all{};
    return all;
}

} // namespace pelorin::engine
