#pragma once

#include "engine/EngineProtocol.h"

namespace pelorin::engine {

// "parse_validation": reads the validator's report of the named flavour from the job folder
// ("validation.xml" for PDF/UA, "validation-pdfa.xml" for a PDF/A flavour) and answers the
// machine result.
json::OrderedValue parseValidation(const json::Value& request, const std::filesystem::path& folder);

} // namespace pelorin::engine
