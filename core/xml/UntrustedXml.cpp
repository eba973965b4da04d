#include "core/xml/UntrustedXml.h"

#include <libxml/parser.h>

#include <climits>

namespace pelorin {

XmlDocument parseUntrustedXml(std::string_view text, const char* name) {
    XmlDocument none(nullptr, &xmlFreeDoc);
    if (text.find("<!DOCTYPE") != std::string_view::npos ||
        text.find("<!ENTITY") != std::string_view::npos || text.size() > INT_MAX) {
        return none;
    }
    XmlDocument document(xmlReadMemory(text.data(), static_cast<int>(text.size()), name, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                         &xmlFreeDoc);
    if (!document || document->intSubset != nullptr) {
        return none;
    }
    return document;
}

} // namespace pelorin
