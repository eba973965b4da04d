#pragma once

// The argument schemas of the agent tools and the one validator that enforces them.
//
// A schema is the small JSON Schema object published to clients as a tool's input schema. The
// validator understands only what the builders here produce and is stricter than JSON Schema:
// undeclared properties are always refused, and every string, integer and list is bounded even
// where its schema gives no bound (8,000 characters, 0 to 1,000,000, 100 elements).

#include "core/json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::AgentSchema {

// The deepest level below the arguments' top a value may sit at.
inline constexpr int maximumDepth = 15;
// The bound of every "number" value, whatever its schema says.
inline constexpr double numberBound = 20'000;

// {"type": "object", "properties", "required", "additionalProperties": false}
json::Value object(json::Value properties, const std::vector<std::string>& required);
// {"type": "string", "maxLength"}: the length in user-perceived characters.
json::Value string(std::int64_t maximumLength);
// {"type": "integer", "minimum", "maximum"}
json::Value integer(std::int64_t minimum, std::int64_t maximum);
json::Value boolean();
// {"type": "array", "items", "maxItems"}
json::Value array(json::Value items, std::int64_t maximumCount);
// {"type": "string", "enum"}
json::Value choice(const std::vector<std::string>& values);

// The properties of the revision check every changing tool takes: "project_id" and
// "expected_revision" (0 to 2^53 - 1), and their names in that order.
const json::Value& revision();
const std::vector<std::string>& revisionKeys();

// Checks a parsed value against a schema; callers pass depth 0 for the whole argument object.
// Throws AgentFailure "invalid_arguments" at the first problem, in this order: the depth, the
// type, then for objects undeclared keys before missing required keys before the entries, and for
// lists the count before the elements.
void validate(const json::Value& value, const json::Value& schema, int depth = 0);

} // namespace pelorin::AgentSchema
