#pragma once

#include "core/json/Json.h"

#include <filesystem>

namespace pelorin::engine {

// The "propose_tags" operation: a tag structure for untagged "source.pdf" (TagProposer) that keeps
// together what a repair of the same bytes cannot mark apart, checked against the document's
// inspection by the one rule that accepts a proposal (TaggingProposal::accepted), so that every
// proposal it answers with can be accepted.
struct ProposeTagsOperation {
    static json::OrderedValue run(const json::Value& request, const std::filesystem::path& folder);
};

} // namespace pelorin::engine
