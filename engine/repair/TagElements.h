#pragma once

#include "engine/inspect/StructureReader.h"

#include <map>
#include <string>

namespace pelorin::engine {

// The structure element behind each node id of a tag tree read before any change, so that a
// repair changes exactly the tag an edit names.
using TagElements = std::map<std::string, QPDFObjectHandle, std::less<>>;

TagElements tagElements(const StructureReader::Result& tree);

} // namespace pelorin::engine
