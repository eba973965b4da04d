#pragma once

#include "core/json/Json.h"

#include <cstddef>
#include <string>

namespace pelorin::engine {

// The compact text of a reply: exactly the bytes json::encode writes, with the entries of each
// large list or map written on up to `threads` threads at once. The inspection of a long
// document holds hundreds of thousands of marks and colour instructions, and writing them one
// after the other would keep every other core idle at the end of the job. Throws what
// json::encode throws (text that is not UTF-8).
std::string encodeReply(const json::OrderedValue& value, std::size_t threads);

} // namespace pelorin::engine
