#pragma once

#include <cstdint>

namespace pelorin::MachineMemory {

// The physical memory of this computer in bytes; 0 when the system does not say.
std::int64_t totalBytes();

} // namespace pelorin::MachineMemory
