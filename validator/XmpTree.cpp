/*
 * Turns the RDF of an XMP packet, already parsed by libxml2, into a list of properties with nested
 * values. `XmpTree::read` finds the rdf:RDF element and hands its children to one `Reader`, whose
 * methods call each other recursively: `readDescription` collects properties, `content` picks the
 * form of a value, and `structure` and `array` descend again through `readValue`. A breach of the
 * serialization rules does not stop the reading; it clears the reader's `valid` flag, which `read`
 * copies into the tree at the end.
 */
#include "validator/XmpTree.h"

#include "validator/XmlText.h"
#include "validator/XmpNamespaces.h"

#include <string_view>

namespace pelorin::validator {

namespace {

using XmlText::childElements;
using XmlText::contentOf;
using XmlText::uriOf;
using XmlText::view;
using Form = XmpTree::Value::Form;

// Compares the namespace URI and not the prefix, so a packet that binds another prefix to the RDF
// namespace reads the same.
bool isRdf(xmlNodePtr node, std::string_view name) {
    return uriOf(node->ns) == XmpNamespaces::rdf && view(node->name) == name;
}

// The attributes of an element that are properties or fields: all but the RDF syntax
// attributes (rdf:about, rdf:parseType, ...) and the xml:lang qualifier.
std::vector<xmlAttrPtr> propertyAttributes(xmlNodePtr node) {
    std::vector<xmlAttrPtr> attributes;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        const std::string_view uri = uriOf(attribute->ns);
        if (uri != XmpNamespaces::rdf && uri != XmpNamespaces::xml) {
            attributes.push_back(attribute);
        }
    }
    return attributes;
}

// A missing attribute and an empty one both give an empty string; callers cannot tell them apart.
std::string rdfAttribute(xmlNodePtr node, std::string_view name) {
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        if (uriOf(attribute->ns) == XmpNamespaces::rdf && view(attribute->name) == name) {
            return contentOf(reinterpret_cast<xmlNodePtr>(attribute));
        }
    }
    return {};
}

bool hasLanguage(xmlNodePtr node) {
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        if (uriOf(attribute->ns) == XmpNamespaces::xml && view(attribute->name) == "lang") {
            return true;
        }
    }
    return false;
}

class Reader {
public:
    // Starts true and is only ever and-ed with further checks, so one failure sticks. The same
    // reader has to serve the whole packet for the result to cover all of it.
    bool valid = true;

    // The properties written as attributes and child elements of a node description.
    std::vector<XmpTree::Property> readDescription(xmlNodePtr node) {
        std::vector<XmpTree::Property> properties;
        for (xmlAttrPtr attribute : propertyAttributes(node)) {
            XmpTree::Property property = named(attribute->ns, attribute->name);
            // The form stays at its default, Simple, since an attribute can hold only text.
            property.value.text = contentOf(reinterpret_cast<xmlNodePtr>(attribute));
            properties.push_back(std::move(property));
        }
        for (xmlNodePtr element : childElements(node)) {
            if (isRdf(element, "value")) {
                continue; // the value of a qualified property, read by `structure`
            }
            XmpTree::Property property = named(element->ns, element->name);
            property.value = readValue(element);
            properties.push_back(std::move(property));
        }
        return properties;
    }

private:
    XmpTree::Property named(xmlNsPtr ns, const xmlChar* name) {
        // A name without a namespace clears the flag, yet the property is still returned, with an
        // empty prefix.
        valid = valid && ns != nullptr;
        return {std::string(uriOf(ns)),
                std::string(ns ? view(ns->prefix) : ""),
                std::string(view(name)),
                {}};
    }

    // A structure, or the value of a qualified property when the description has rdf:value, as
    // an element or as an attribute.
    XmpTree::Value structure(xmlNodePtr description) {
        for (xmlNodePtr element : childElements(description)) {
            if (isRdf(element, "value")) {
                // The remaining children are qualifiers and are dropped: an rdf:value of 5 beside
                // a unit element gives the simple value 5, not a structure of two fields.
                return readValue(element);
            }
        }
        for (xmlAttrPtr attribute = description->properties; attribute;
             attribute = attribute->next) {
            if (uriOf(attribute->ns) == XmpNamespaces::rdf && view(attribute->name) == "value") {
                return {Form::Simple,
                        contentOf(reinterpret_cast<xmlNodePtr>(attribute)),
                        {},
                        {},
                        false};
            }
        }
        XmpTree::Value value;
        value.form = Form::Structure;
        value.fields = readDescription(description);
        return value;
    }

    XmpTree::Value array(xmlNodePtr container, Form form) {
        XmpTree::Value value;
        value.form = form;
        for (xmlNodePtr item : childElements(container)) {
            // A child other than rdf:li clears the flag but is kept as an item. An empty container
            // gives an array without items.
            valid = valid && isRdf(item, "li");
            value.items.push_back(readValue(item));
        }
        return value;
    }

    // The value of a property element, a field or an array item.
    XmpTree::Value readValue(xmlNodePtr element) {
        XmpTree::Value value = content(element);
        // The language may stand on this element or on an rdf:value inside it, which `structure`
        // reads through this same method; either one counts.
        value.hasLanguage = value.hasLanguage || hasLanguage(element);
        return value;
    }

    // Picks the form by the first test that applies: rdf:resource, then rdf:parseType="Resource",
    // then the child elements. With parseType the element itself plays the part of the
    // description, so its children must not be taken for an array or an inner rdf:Description.
    XmpTree::Value content(xmlNodePtr element) {
        if (std::string resource = rdfAttribute(element, "resource"); !resource.empty()) {
            return {Form::Simple, resource, {}, {}, false};
        }
        if (rdfAttribute(element, "parseType") == "Resource") {
            return structure(element);
        }
        const std::vector<xmlNodePtr> elements = childElements(element);
        if (elements.empty()) {
            // Field attributes on an element without children are the short way to write a
            // structure. As xml:lang is not among them, an rdf:li that carries just a language
            // stays a text.
            if (!propertyAttributes(element).empty()) {
                return structure(element);
            }
            return {Form::Simple, contentOf(element), {}, {}, false};
        }
        // Only the first child element is read; further ones clear the flag and are ignored.
        valid = valid && elements.size() == 1;
        xmlNodePtr inner = elements[0];
        for (auto [name, form] : {std::pair{"Bag", Form::Bag}, std::pair{"Seq", Form::Seq},
                                  std::pair{"Alt", Form::Alt}}) {
            if (isRdf(inner, name)) {
                return array(inner, form);
            }
        }
        // Any other element is still read as if it were a description, so its fields reach the
        // tree though the flag is cleared.
        valid = valid && isRdf(inner, "Description");
        return structure(inner);
    }
};

// Searches the whole tree, so rdf:RDF may be the root or lie inside wrapper elements. The last
// child pushed is the first visited, so among several rdf:RDF elements the result need not be the
// first in document order.
xmlNodePtr findRdf(xmlNodePtr root) {
    std::vector<xmlNodePtr> pending{root};
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        if (isRdf(node, "RDF")) {
            return node;
        }
        for (xmlNodePtr child : childElements(node)) {
            pending.push_back(child);
        }
    }
    return nullptr;
}

} // namespace

XmpTree XmpTree::read(xmlDocPtr document) {
    XmpTree tree;
    xmlNodePtr root = document ? xmlDocGetRootElement(document) : nullptr;
    xmlNodePtr rdf = root ? findRdf(root) : nullptr;
    // Without a document, a root or an rdf:RDF the tree stays empty and `validSerialization` keeps
    // its default, false.
    if (!rdf) {
        return tree;
    }
    Reader reader;
    // The properties of all descriptions go into one list in document order; a property given
    // twice appears twice. An rdf:RDF without children leaves the list empty but counts as valid.
    for (xmlNodePtr description : childElements(rdf)) {
        reader.valid = reader.valid && isRdf(description, "Description");
        for (Property& property : reader.readDescription(description)) {
            tree.properties.push_back(std::move(property));
        }
    }
    tree.validSerialization = reader.valid;
    return tree;
}

} // namespace pelorin::validator
