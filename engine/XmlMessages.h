#pragma once

// libxml2 reports problems of the XML it reads (an XMP packet, a validation report) by writing
// to standard error on its own, with text of the document in its messages. The engine routes
// them to its diagnostics instead, as one line that names the problem's libxml2 code only.
namespace pelorin::engine::XmlMessages {

// Installs the handlers for this thread and for every thread started after the call.
void route();

} // namespace pelorin::engine::XmlMessages
