#pragma once

#include "validator/XmpTree.h"

#include <string_view>

// The value types of the XMP Specification (2005, 8.2 and 8.3): whether an XMP value is of a
// type as a schema names it ("Integer", "Seq ProperName", "Lang Alt", "Closed Choice of Text",
// "Thumbnail", ...), arrays and the structures of the predefined schemas field by field.
namespace pelorin::validator::XmpValueTypes {

// Whether the checker knows the type: a simple type, a structure of the predefined schemas or
// an array of one.
bool isKnown(std::string_view type);
// Whether the value is of the type; a type the checker does not know admits any value.
bool matches(const XmpTree::Value& value, std::string_view type);

} // namespace pelorin::validator::XmpValueTypes
