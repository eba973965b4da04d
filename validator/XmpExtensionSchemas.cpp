#include "validator/XmpExtensionSchemas.h"

#include "core/xml/UntrustedXml.h"
#include "validator/XmlText.h"
#include "validator/XmpNamespaces.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace pelorin::validator {

namespace {

using XmlText::childElements;
using XmlText::contentOf;
using XmlText::uriOf;
using XmlText::view;

using Kind = XmpExtensionSchemas::Kind;

// The namespace of each kind's fields and the fields it defines (ISO 19005-2, 6.6.2.3.3,
// tables 3 to 6).
struct KindFields {
    Kind kind;
    std::string_view uri;
    std::array<std::string_view, 5> names;
};

constexpr std::array<KindFields, 4> kindFields{{
    {Kind::Schema,
     "http://www.aiim.org/pdfa/ns/schema#",
     {"schema", "namespaceURI", "prefix", "property", "valueType"}},
    {Kind::Property,
     "http://www.aiim.org/pdfa/ns/property#",
     {"name", "valueType", "category", "description", ""}},
    {Kind::ValueType,
     "http://www.aiim.org/pdfa/ns/type#",
     {"type", "namespaceURI", "prefix", "description", "field"}},
    {Kind::Field, "http://www.aiim.org/pdfa/ns/field#", {"name", "valueType", "description", ""}},
}};

const KindFields& fieldsOf(Kind kind) {
    return kindFields[static_cast<std::size_t>(kind)];
}

// The value types the XMP Specification defines: its basic types and the structures of its
// schemas (XMP Specification 2005, 8.2 and 8.3).
constexpr std::array<std::string_view, 39> xmpTypes{
    "Boolean",
    "Date",
    "Integer",
    "Real",
    "Text",
    "AgentName",
    "Agent Name",
    "Choice",
    "Locale",
    "MIMEType",
    "ProperName",
    "Proper Name",
    "RenditionClass",
    "URI",
    "URL",
    "XPath",
    "Rational",
    "GPSCoordinate",
    "Lang Alt",
    "Dimensions",
    "Font",
    "Colorant",
    "Thumbnail",
    "ResourceEvent",
    "ResourceRef",
    "Version",
    "Job",
    "Flash",
    "OECF/SFR",
    "CFAPattern",
    "DeviceSettings",
    "BeatSpliceStretch",
    "Marker",
    "Media",
    "ProjectLink",
    "ResampleStretch",
    "TimeScaleStretch",
    "Time",
    "Timecode",
};

bool isRdfElement(xmlNodePtr node, std::string_view name) {
    return node && node->type == XML_ELEMENT_NODE && uriOf(node->ns) == XmpNamespaces::rdf &&
           view(node->name) == name;
}

std::string rdfAttributeValue(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name),
                                  reinterpret_cast<const xmlChar*>(XmpNamespaces::rdf.data()));
    std::string result(view(value));
    xmlFree(value);
    return result;
}

// Whether RDF reads an attribute as a property of the resource its element stands for: RDF's
// own attributes and XML's (xml:lang, a language qualifier) are none.
bool isPropertyAttribute(xmlAttrPtr attribute) {
    return uriOf(attribute->ns) != XmpNamespaces::rdf && uriOf(attribute->ns) != XmpNamespaces::xml;
}

bool hasPropertyAttributes(xmlNodePtr element) {
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
        if (isPropertyAttribute(attribute)) {
            return true;
        }
    }
    return false;
}

// The element that holds a structure's fields: the property element itself when written with
// rdf:parseType="Resource" or as an empty element whose fields are its attributes, else its one
// rdf:Description; null when the value is no structure.
xmlNodePtr structureOf(xmlNodePtr property) {
    std::vector<xmlNodePtr> elements = childElements(property);
    if (rdfAttributeValue(property, "parseType") == "Resource" ||
        (elements.empty() && hasPropertyAttributes(property))) {
        return property;
    }
    return elements.size() == 1 && isRdfElement(elements[0], "Description") ? elements[0] : nullptr;
}

// The items of an array value of the given rdf type, or nothing when the value is no such array
// or an item is no structure.
std::optional<std::vector<xmlNodePtr>> structureItems(xmlNodePtr property, std::string_view type) {
    std::vector<xmlNodePtr> elements = childElements(property);
    if (elements.size() != 1 || !isRdfElement(elements[0], type)) {
        return std::nullopt;
    }
    std::vector<xmlNodePtr> items;
    for (xmlNodePtr item : childElements(elements[0])) {
        xmlNodePtr structure = isRdfElement(item, "li") ? structureOf(item) : nullptr;
        if (!structure) {
            return std::nullopt;
        }
        items.push_back(structure);
    }
    return items;
}

class SchemaReader {
public:
    explicit SchemaReader(XmpExtensionSchemas& schemas) : schemas_(schemas) {}

    void readContainer(xmlNodePtr property) {
        std::optional<std::vector<xmlNodePtr>> items = structureItems(property, "Bag");
        schemas_.containers.push_back({std::string(view(property->ns->prefix)), items.has_value()});
        for (xmlNodePtr item : items.value_or(childItems(property))) {
            readObject(Kind::Schema, item);
        }
    }

private:
    // The structures of an array value that is not a valid array of structures, so that its
    // items are still judged.
    static std::vector<xmlNodePtr> childItems(xmlNodePtr property) {
        std::vector<xmlNodePtr> structures;
        for (xmlNodePtr array : childElements(property)) {
            for (xmlNodePtr item : childElements(array)) {
                if (xmlNodePtr structure = isRdfElement(item, "li") ? structureOf(item) : nullptr) {
                    structures.push_back(structure);
                }
            }
        }
        return structures;
    }

    // Reads one structure; `schemaNamespace` is the namespace URI of the schema that holds it and
    // `valueTypeName` the type of the value type that holds a field.
    void readObject(Kind kind, xmlNodePtr structure, const std::string& schemaNamespace = {},
                    const std::string& valueTypeName = {}) {
        XmpExtensionSchemas::Object object{kind, {}, {}, schemaNamespace, valueTypeName};
        std::vector<std::pair<Kind, xmlNodePtr>> nested;
        for (xmlAttrPtr attribute = structure->properties; attribute; attribute = attribute->next) {
            if (isPropertyAttribute(attribute)) {
                readField(object, attribute->ns, view(attribute->name),
                          contentOf(reinterpret_cast<xmlNodePtr>(attribute)), nullptr);
            }
        }
        for (xmlNodePtr element : childElements(structure)) {
            if (std::optional<Kind> inner = readField(object, element->ns, view(element->name),
                                                      contentOf(element), element)) {
                for (xmlNodePtr item : childItems(element)) {
                    nested.emplace_back(*inner, item);
                }
            }
        }
        if (kind == Kind::ValueType) {
            if (const XmpExtensionSchemas::Field* type = object.field("type")) {
                schemas_.declaredTypes.push_back(type->text);
            }
        }
        const XmpExtensionSchemas::Field* uri = object.field("namespaceURI");
        const std::string innerNamespace =
            kind == Kind::Schema && uri ? uri->text : object.schemaNamespace;
        const XmpExtensionSchemas::Field* type = object.field("type");
        const std::string innerType = kind == Kind::ValueType && type ? type->text : std::string();
        schemas_.objects.push_back(std::move(object));
        for (const auto& [innerKind, item] : nested) {
            readObject(innerKind, item, innerNamespace, innerType);
        }
    }

    // Records one field of the object; gives the kind of the structures it holds when it is an
    // array of structures of the description.
    static std::optional<Kind> readField(XmpExtensionSchemas::Object& object, xmlNsPtr ns,
                                         std::string_view name, const std::string& text,
                                         xmlNodePtr element) {
        const KindFields& defined = fieldsOf(object.kind);
        const std::string prefix(ns ? view(ns->prefix) : std::string_view());
        if (uriOf(ns) != defined.uri || name.empty() ||
            std::find(defined.names.begin(), defined.names.end(), name) == defined.names.end()) {
            object.undefinedFields.push_back(prefix + ":" + std::string(name));
            return std::nullopt;
        }
        XmpExtensionSchemas::Field field;
        field.prefix = prefix;
        field.simple = !element || (childElements(element).empty() &&
                                    rdfAttributeValue(element, "parseType") != "Resource");
        // A URI value may be written as the element's rdf:resource (XMP Specification, 7.5).
        const std::string resource =
            field.simple && element ? rdfAttributeValue(element, "resource") : std::string();
        field.text = resource.empty() ? text : resource;
        field.validSequence = element && structureItems(element, "Seq").has_value();
        object.fields[std::string(name)] = field;
        if (object.kind == Kind::Schema && name == "property") {
            return Kind::Property;
        }
        if (object.kind == Kind::Schema && name == "valueType") {
            return Kind::ValueType;
        }
        if (object.kind == Kind::ValueType && name == "field") {
            return Kind::Field;
        }
        return std::nullopt;
    }

    XmpExtensionSchemas& schemas_;
};

} // namespace

const XmpExtensionSchemas::Field*
XmpExtensionSchemas::Object::field(const std::string& name) const {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &found->second;
}

XmpExtensionSchemas XmpExtensionSchemas::parse(const std::string& data) {
    return read(parseUntrustedXml(data, "metadata.xml").get());
}

XmpExtensionSchemas XmpExtensionSchemas::read(xmlDocPtr document) {
    XmpExtensionSchemas schemas;
    if (!document) {
        return schemas;
    }
    schemas.wellFormed = true;
    SchemaReader reader(schemas);
    // The containers are properties of the rdf:Description elements of the packet's rdf:RDF.
    std::vector<xmlNodePtr> pending{xmlDocGetRootElement(document)};
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        if (uriOf(node->ns) == XmpNamespaces::pdfaExtension && view(node->name) == "schemas") {
            reader.readContainer(node);
            continue;
        }
        for (xmlNodePtr child : childElements(node)) {
            pending.push_back(child);
        }
    }
    return schemas;
}

const XmpExtensionSchemas::Object* XmpExtensionSchemas::property(std::string_view namespaceUri,
                                                                 std::string_view name) const {
    for (const Object& object : objects) {
        const Field* described = object.field("name");
        if (object.kind == Kind::Property && object.schemaNamespace == namespaceUri && described &&
            described->text == name) {
            return &object;
        }
    }
    return nullptr;
}

std::optional<XmpValueTypes::DeclaredStructure>
XmpExtensionSchemas::structure(std::string_view type) const {
    auto declared = std::find_if(objects.begin(), objects.end(), [&](const Object& object) {
        const Field* name = object.field("type");
        return object.kind == Kind::ValueType && name && name->text == type;
    });
    if (declared == objects.end()) {
        return std::nullopt;
    }
    const Field* uri = declared->field("namespaceURI");
    XmpValueTypes::DeclaredStructure structure{uri ? uri->text : std::string(), {}};
    for (const Object& object : objects) {
        const Field* name = object.field("name");
        const Field* valueType = object.field("valueType");
        if (object.kind == Kind::Field && object.valueTypeName == type && name) {
            structure.fields.emplace_back(name->text, valueType ? valueType->text : std::string());
        }
    }
    return structure;
}

bool XmpExtensionSchemas::isDefinedType(const std::string& valueType) const {
    std::string_view type = valueType;
    for (std::string_view array : {"Bag ", "Seq ", "Alt "}) {
        if (type.starts_with(array)) {
            type.remove_prefix(array.size());
            break;
        }
    }
    return std::find(xmpTypes.begin(), xmpTypes.end(), type) != xmpTypes.end() ||
           std::find(declaredTypes.begin(), declaredTypes.end(), type) != declaredTypes.end();
}

} // namespace pelorin::validator
