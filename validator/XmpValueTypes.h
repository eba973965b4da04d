#pragma once

#include "validator/XmpTree.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The value types of the XMP Specification (2005, 8.2 and 8.3): whether an XMP value is of a
// type as a schema names it ("Integer", "Seq ProperName", "Lang Alt", "Closed Choice of Text",
// "Thumbnail", ...), arrays and the structures of the predefined schemas field by field.
namespace pelorin::validator::XmpValueTypes {

// A structure type a packet declares in its PDF/A extension schemas: the namespace of its fields
// and each field's name and value type.
struct DeclaredStructure {
    std::string namespaceUri;
    std::vector<std::pair<std::string, std::string>> fields;
};

// Finds the structure type a packet declares under a name; nothing when it declares none.
using DeclaredStructures = std::function<std::optional<DeclaredStructure>(std::string_view type)>;

// Whether the checker knows the type: a simple type, a structure of the predefined schemas or
// an array of one.
bool isKnown(std::string_view type);
// Whether the value is of the type; a structure of a type `declared` finds has only the fields
// that type declares, each of its value type; a type the checker does not know admits any value.
bool matches(const XmpTree::Value& value, std::string_view type,
             const DeclaredStructures& declared = {});

} // namespace pelorin::validator::XmpValueTypes
