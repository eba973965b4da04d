#pragma once

#include "validator/XmpValueTypes.h"

#include <libxml/tree.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::validator {

// The PDF/A extension schema description of one XMP packet (ISO 19005-1, 6.7.8; ISO 19005-2
// and -3, 6.6.2.3.3): the pdfaExtension:schemas containers and the structures of the schema,
// property, value type and field value types they hold, read as written so that the checks can
// judge each field's prefix and value type.
struct XmpExtensionSchemas {
    // One pdfaExtension:schemas property.
    struct Container {
        std::string prefix;
        bool validBag = false; // an rdf:Bag whose items are all structures
    };

    enum class Kind { Schema, Property, ValueType, Field };

    // One field of a structure, found by its local name in the kind's namespace.
    struct Field {
        std::string prefix;
        std::string text;
        bool simple = false;        // a text value without structure
        bool validSequence = false; // an rdf:Seq whose items are all structures
    };

    // One structure of the description: a pdfaSchema, pdfaProperty, pdfaType or pdfaField value.
    struct Object {
        Kind kind = Kind::Schema;
        std::map<std::string, Field> fields;
        std::vector<std::string>
            undefinedFields; // "prefix:name" of fields the kind does not define
        // The pdfaSchema:namespaceURI of the schema that holds a property or value type.
        std::string schemaNamespace;
        // The pdfaType:type of the value type that holds a field.
        std::string valueTypeName;

        const Field* field(const std::string& name) const;
    };

    bool wellFormed = false;
    std::vector<Container> containers;
    std::vector<Object> objects;
    std::vector<std::string> declaredTypes; // the pdfaType:type values

    // Reads XMP packet data with libxml2 hardened for outside input; a packet that is not
    // well-formed gives no objects.
    static XmpExtensionSchemas parse(const std::string& data);
    // Reads a parsed packet; null gives no objects.
    static XmpExtensionSchemas read(xmlDocPtr document);

    // The pdfaProperty structure that describes the property of this namespace and name, or
    // nullptr when no schema of the packet describes it.
    const Object* property(std::string_view namespaceUri, std::string_view name) const;

    // The structure type the packet declares under this name: the pdfaType:namespaceURI of its
    // first declaration and the name and value type of each of its fields; nothing when no
    // value type of the packet has this name.
    std::optional<XmpValueTypes::DeclaredStructure> structure(std::string_view type) const;

    // Whether a property or field value type names a type the XMP Specification defines or one
    // the packet declares (arrays of them included: "Bag Text", "Seq ResourceEvent").
    bool isDefinedType(const std::string& valueType) const;
};

} // namespace pelorin::validator
