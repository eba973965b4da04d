#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string_view>

namespace pelorin {

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Parses XML that comes from outside the program (a document's metadata, MathML, a validator's
// report) with libxml2 hardened for it: no network access, no messages of its own, and no
// document type declaration at all, since one can declare entities that expand without bound or
// name files and addresses to read. None of these inputs needs one, so any declaration is
// refused before the parser sees it. Null when the text is empty, declares a document type, is
// too long for the parser, or is not well-formed XML; `name` names the text in libxml2's own
// records.
XmlDocument parseUntrustedXml(std::string_view text, const char* name);

} // namespace pelorin
