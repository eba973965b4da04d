/*
 * Replaces libxml2's error handlers with functions that do nothing.
 */
#include "validator/XmlMessages.h"

#include <libxml/xmlerror.h>

namespace pelorin::validator::XmlMessages {

namespace {

void dropStructured(void*, xmlErrorPtr) {}
void dropGeneric(void*, const char*, ...) {}

} // namespace

void silence() {
    xmlSetStructuredErrorFunc(nullptr, dropStructured);
    xmlSetGenericErrorFunc(nullptr, dropGeneric);
    // The handlers belong to a thread, so the two calls above do not reach others; these set the
    // defaults new threads start with.
    xmlThrDefSetStructuredErrorFunc(nullptr, dropStructured);
    xmlThrDefSetGenericErrorFunc(nullptr, dropGeneric);
}

} // namespace pelorin::validator::XmlMessages
