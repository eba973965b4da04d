#include "engine/XmlMessages.h"

#include <libxml/xmlerror.h>

#include <iostream>

namespace pelorin::engine::XmlMessages {

namespace {

// Structured errors carry the libxml2 code, which says what went wrong without the document.
void structured(void*, xmlErrorPtr error) {
    if (error != nullptr && error->level >= XML_ERR_ERROR) {
        std::cerr << "pdf-engine: XML parser error " << error->domain << '.' << error->code << '\n';
    }
}

// Unstructured messages hold free text, possibly from the document: they are dropped.
void generic(void*, const char*, ...) {}

} // namespace

void route() {
    xmlSetStructuredErrorFunc(nullptr, structured);
    xmlSetGenericErrorFunc(nullptr, generic);
    xmlThrDefSetStructuredErrorFunc(nullptr, structured);
    xmlThrDefSetGenericErrorFunc(nullptr, generic);
}

} // namespace pelorin::engine::XmlMessages
