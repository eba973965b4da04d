#pragma once

// libxml2 reports problems of the XML it reads (an XMP packet, MathML, a validation report) by
// writing to standard error on its own, with text of the document in its messages. A program
// routes them here instead: free-text messages are always dropped, and errors become at most one
// line that names the problem's libxml2 code only.
namespace pelorin::XmlMessages {

// Installs the handlers for this thread and for every thread started after the call. With a
// `program` name, each error is written to standard error as "<program>: XML parser error
// <domain>.<code>"; without one (null), errors are dropped too.
void route(const char* program);

} // namespace pelorin::XmlMessages
