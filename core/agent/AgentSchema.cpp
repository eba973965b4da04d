/*
 * Builds the small schema objects that describe tool arguments and checks parsed JSON against
 * them. The builders nest into one another, and validate walks a value and its schema together:
 * the schema's type picks the check, and the object and array checks call validate again one level
 * deeper for what they hold. No result is returned; the first mismatch throws AgentFailure and
 * ends the walk. The revision properties and their names are built once and handed out by
 * reference.
 */
#include "core/agent/AgentSchema.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Text.h"

#include <algorithm>
#include <cmath>

namespace pelorin::AgentSchema {

namespace {

constexpr std::int64_t defaultMaximumLength = 8'000;
constexpr std::int64_t defaultMinimum = 0;
constexpr std::int64_t defaultMaximum = 1'000'000;
constexpr std::int64_t defaultMaximumCount = 100;

[[noreturn]] void refuse() {
    throw AgentFailure("invalid_arguments",
                       "Arguments do not match this tool's schema. Unknown fields, wrong types and "
                       "out-of-range values are rejected.");
}

void require(bool condition) {
    if (!condition)
        refuse();
}

// The schema's integer under `key`, or the fallback when it has none.
std::int64_t bound(const json::Value& schema, const char* key, std::int64_t fallback) {
    const auto found = schema.find(key);
    if (found == schema.end() || !found->is_number_integer())
        return fallback;
    // Clamping comes before the cast: an unsigned bound above INT64_MAX would otherwise turn
    // negative.
    if (found->is_number_unsigned())
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(found->get<std::uint64_t>(), INT64_MAX));
    return found->get<std::int64_t>();
}

// A JSON number (never a Boolean) that is finite.
std::optional<double> finiteNumber(const json::Value& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// The names a malformed or missing "required" list leaves: none.
std::vector<std::string> requiredNames(const json::Value& schema) {
    const auto found = schema.find("required");
    if (found == schema.end() || !found->is_array())
        return {};
    std::vector<std::string> names;
    for (const auto& name : *found) {
        if (!name.is_string())
            return {};
        names.push_back(name.get<std::string>());
    }
    return names;
}

void validateObject(const json::Value& value, const json::Value& schema, int depth) {
    require(value.is_object());
    const auto properties = schema.find("properties");
    require(properties != schema.end() && properties->is_object());
    // This pass must come before the last one, which looks up each key with at() and relies on
    // every key being declared.
    for (const auto& entry : value.items())
        require(properties->contains(entry.key()));
    for (const auto& name : requiredNames(schema))
        require(value.contains(name));
    for (const auto& entry : value.items())
        validate(entry.value(), properties->at(entry.key()), depth + 1);
}

void validateString(const json::Value& value, const json::Value& schema) {
    require(value.is_string());
    const auto& text = value.get_ref<const std::string&>();
    // A negative maxLength counts as 0; cast to unsigned as it stands, it would become a huge
    // limit.
    const auto limit = static_cast<std::uint64_t>(
        std::max<std::int64_t>(bound(schema, "maxLength", defaultMaximumLength), 0));
    // A text never has more characters than bytes, so short texts need no counting.
    require(text.size() <= limit || Text::graphemeCount(text) <= limit);
    // An enum that is absent or holds anything but strings adds no restriction, so the length
    // limit alone applies. An empty enum list refuses every text.
    const auto values = schema.find("enum");
    if (values == schema.end() || !values->is_array() ||
        !std::ranges::all_of(*values, [](const json::Value& v) { return v.is_string(); }))
        return;
    require(std::ranges::find(*values, value) != values->end());
}

void validateInteger(const json::Value& value, const json::Value& schema) {
    const auto number = finiteNumber(value);
    // The value decides, not its JSON spelling: 5.0 passes and 5.5 does not. The optional is
    // tested first, so the lines below can dereference it.
    require(number && std::round(*number) == *number);
    require(*number >= static_cast<double>(bound(schema, "minimum", defaultMinimum)));
    require(*number <= static_cast<double>(bound(schema, "maximum", defaultMaximum)));
}

void validateArray(const json::Value& value, const json::Value& schema, int depth) {
    require(value.is_array());
    const auto items = schema.find("items");
    require(items != schema.end() && items->is_object());
    const auto limit = bound(schema, "maxItems", defaultMaximumCount);
    // The comparison is signed, so a negative maxItems refuses even an empty list.
    require(static_cast<std::int64_t>(value.size()) <= limit);
    for (const auto& element : value)
        validate(element, *items, depth + 1);
}

} // namespace

json::Value object(json::Value properties, const std::vector<std::string>& required) {
    // validateObject insists on a "properties" object, so null becomes an empty one, which accepts
    // only {}.
    if (properties.is_null())
        properties = json::Value::object();
    return {{"type", "object"},
            {"properties", std::move(properties)},
            {"required", required},
            {"additionalProperties", false}};
}

json::Value string(std::int64_t maximumLength) {
    return {{"type", "string"}, {"maxLength", maximumLength}};
}

json::Value integer(std::int64_t minimum, std::int64_t maximum) {
    return {{"type", "integer"}, {"minimum", minimum}, {"maximum", maximum}};
}

json::Value boolean() {
    return {{"type", "boolean"}};
}

json::Value array(json::Value items, std::int64_t maximumCount) {
    return {{"type", "array"}, {"items", std::move(items)}, {"maxItems", maximumCount}};
}

json::Value choice(const std::vector<std::string>& values) {
    // No maxLength is set, so the default length applies before the list is searched. An empty
    // text passes only if the list contains it.
    return {{"type", "string"}, {"enum", values}};
}

const json::Value& revision() {
    // The upper bound 2^53 - 1 is exact as a double, which matters because validateInteger
    // compares doubles.
    static const json::Value properties = {
        {"project_id", string(40)}, {"expected_revision", integer(0, 9'007'199'254'740'991)}};
    return properties;
}

const std::vector<std::string>& revisionKeys() {
    static const std::vector<std::string> keys{"project_id", "expected_revision"};
    return keys;
}

void validate(const json::Value& value, const json::Value& schema, int depth) {
    // The top value has depth 0, so one at depth 15 is still checked and one at 16 throws. This
    // also caps the recursion.
    if (depth > maximumDepth)
        throw AgentFailure("invalid_arguments", "Arguments are nested too deeply.");
    require(schema.is_object());
    const auto type = schema.find("type");
    // A schema without a text "type", or with a type not handled below, refuses every value. For
    // "number" the schema's own minimum and maximum are not read; numberBound applies instead.
    require(type != schema.end() && type->is_string());
    const auto& name = type->get_ref<const std::string&>();
    if (name == "object")
        validateObject(value, schema, depth);
    else if (name == "string")
        validateString(value, schema);
    else if (name == "boolean")
        require(value.is_boolean());
    else if (name == "integer")
        validateInteger(value, schema);
    else if (name == "number")
        require(finiteNumber(value) && std::abs(value.get<double>()) <= numberBound);
    else if (name == "array")
        validateArray(value, schema, depth);
    else
        refuse();
}

} // namespace pelorin::AgentSchema
