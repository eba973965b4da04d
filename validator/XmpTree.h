#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace pelorin::validator {

// The properties of an XMP packet in the XMP data model (XMP Specification, chapter 2), read
// from its RDF serialization (chapter 7): simple values, structures and arrays, each property
// named by its namespace URI and local name, whatever prefix the file gave it.
struct XmpTree {
    struct Property;

    struct Value {
        enum class Form { Simple, Structure, Bag, Seq, Alt };
        Form form = Form::Simple;
        std::string text;             // a simple value
        std::vector<Property> fields; // the fields of a structure
        std::vector<Value> items;     // the items of an array
        bool hasLanguage = false;     // the value carries an xml:lang qualifier
    };

    struct Property {
        std::string namespaceUri;
        std::string prefix;
        std::string name;
        Value value;
    };

    // The top-level properties of every rdf:Description of the packet's rdf:RDF.
    std::vector<Property> properties;
    // Whether the RDF follows the serialization XMP allows: rdf:Description elements under
    // rdf:RDF, every property in a namespace, every value a text, a structure or one array.
    bool validSerialization = false;

    static XmpTree read(xmlDocPtr document);
};

} // namespace pelorin::validator
