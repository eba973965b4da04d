#pragma once

#include "validator/ObjectGraph.h"
#include "validator/XmpDocumentInfo.h"
#include "validator/XmpExtensionSchemas.h"
#include "validator/XmpTree.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>
#include <vector>

namespace pelorin::validator {

// One metadata stream of the document, decoded and read once for every rule that judges XMP:
// its data, whether it is well-formed XML, its properties, its PDF/A extension schemas and the
// properties that correspond to the document information entries.
struct XmpPacket {
    std::string context;             // the report context of the stream
    std::optional<std::string> data; // none when the stream cannot be decoded
    bool wellFormed = false;
    bool isCatalogMetadata = false; // the catalog's /Metadata, the document's main packet
    XmpTree tree;
    XmpExtensionSchemas extensions;
    XmpDocumentInfo documentInfo;

    // Reads the metadata streams the walk found, with libxml2 hardened for outside input.
    static std::vector<XmpPacket> readAll(const ObjectGraph& objects, QPDFObjectHandle catalog);
    // Reads packet data (exposed for the tests).
    static XmpPacket parse(const std::string& data);
};

} // namespace pelorin::validator
