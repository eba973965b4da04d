#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

// Text and child elements of libxml2 nodes for the readers of XMP packets.
namespace pelorin::validator::XmlText {

// libxml2 text as a view; empty for null.
inline std::string_view view(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// The text content of an element or attribute.
inline std::string contentOf(xmlNodePtr node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string result(view(content));
    xmlFree(content);
    return result;
}

// The namespace URI of an element or attribute; empty for none.
inline std::string_view uriOf(xmlNsPtr ns) {
    return ns ? view(ns->href) : std::string_view();
}

// The child elements of a node, in document order.
inline std::vector<xmlNodePtr> childElements(xmlNodePtr node) {
    std::vector<xmlNodePtr> elements;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            elements.push_back(child);
        }
    }
    return elements;
}

} // namespace pelorin::validator::XmlText
