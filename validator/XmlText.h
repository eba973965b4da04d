#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>

// Text of libxml2 nodes for the readers of XMP packets.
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

} // namespace pelorin::validator::XmlText
