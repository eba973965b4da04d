#pragma once

#include <optional>
#include <span>
#include <string_view>

// The schemas the XMP Specification predefines, with the identification and extension schemas
// of ISO 19005: for each namespace URI, its properties and their value types, and the fields
// of the structured value types. PDF/A-1 admits the schemas of the XMP Specification of 2004,
// PDF/A-2 and -3 those of 2005 (ISO 19005-1, 6.7.9; ISO 19005-2, 6.6.2.3.1).
namespace pelorin::validator::XmpPredefinedSchemas {

enum class Edition { Xmp2004, Xmp2005 };

// A property or field and its value type as the XMP standard writes it: "Text", "Integer",
// "Seq ProperName", "Lang Alt", "Thumbnail", ...
struct Typed {
    std::string_view name;
    std::string_view type;
    Edition since = Edition::Xmp2004;
    Edition until = Edition::Xmp2005; // the last edition that gives the property this type
};

// A structured value type: the namespace of its fields and their types.
struct Structure {
    std::string_view type;
    std::string_view namespaceUri;
    std::span<const Typed> fields;
};

// The value type the edition gives a property of a predefined schema; none when the edition
// does not define the property.
std::optional<std::string_view> propertyType(std::string_view namespaceUri, std::string_view name,
                                             Edition edition);
// The structured value type of this name, or nullptr for a simple type or an array.
const Structure* structure(std::string_view type);

// The value type of the extension schema container (pdfaExtension:schemas), whose value the
// extension schema rules judge.
inline constexpr std::string_view extensionSchemasType = "Bag Schema";

} // namespace pelorin::validator::XmpPredefinedSchemas
