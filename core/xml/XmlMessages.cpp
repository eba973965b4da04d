#include "core/xml/XmlMessages.h"

#include <libxml/xmlerror.h>

#include <atomic>
#include <iostream>

namespace pelorin::XmlMessages {

namespace {

std::atomic<const char*> reporter{nullptr};

// Structured errors carry the libxml2 code, which says what went wrong without the document.
void structured(void*, xmlErrorPtr error) {
    const char* program = reporter.load();
    if (program != nullptr && error != nullptr && error->level >= XML_ERR_ERROR) {
        std::cerr << program << ": XML parser error " << error->domain << '.' << error->code
                  << '\n';
    }
}

// Unstructured messages hold free text, possibly from the document: they are dropped.
void generic(void*, const char*, ...) {}

} // namespace

void route(const char* program) {
    reporter.store(program);
    xmlSetStructuredErrorFunc(nullptr, structured);
    xmlSetGenericErrorFunc(nullptr, generic);
    xmlThrDefSetStructuredErrorFunc(nullptr, structured);
    xmlThrDefSetGenericErrorFunc(nullptr, generic);
}

} // namespace pelorin::XmlMessages
