#pragma once

#include "engine/EngineProtocol.h"

namespace pelorin::engine {

// The operations this engine answers.
const Operations& operations();

} // namespace pelorin::engine
