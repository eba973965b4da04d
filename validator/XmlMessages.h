#pragma once

// libxml2 reports problems of the XML it reads (an XMP packet) by writing to standard error on
// its own, with text of the document in its messages. The validator's standard error carries its
// one sentence only, and its report states what is wrong with the metadata, so they are dropped.
namespace pelorin::validator::XmlMessages {

// Installs the handlers for this thread and for every thread started after the call.
void silence();

} // namespace pelorin::validator::XmlMessages
