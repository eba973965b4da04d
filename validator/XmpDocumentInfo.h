#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

namespace pelorin::validator {

// The XMP properties that correspond to the entries of the document information dictionary
// (ISO 19005-1, 6.7.3, table 1), as written in the catalog's metadata packet.
struct XmpDocumentInfo {
    std::optional<std::string> title;       // dc:title['x-default']
    std::optional<std::string> description; // dc:description['x-default']
    std::vector<std::string> creators;      // the items of dc:creator
    std::optional<std::string> keywords;    // pdf:Keywords
    std::optional<std::string> producer;    // pdf:Producer
    std::optional<std::string> creatorTool; // xmp:CreatorTool
    std::optional<std::string> createDate;  // xmp:CreateDate
    std::optional<std::string> modifyDate;  // xmp:ModifyDate

    // Reads XMP packet data with libxml2 hardened for outside input; nothing is found in a packet
    // that is not well-formed.
    static XmpDocumentInfo parse(const std::string& data);
    // Reads a parsed packet; null finds nothing.
    static XmpDocumentInfo read(xmlDocPtr document);
};

// Whether a PDF date ("D:20150310171921+01'00'") and an XMP date ("2015-03-10T17:19:21+01:00")
// name the same instant; false when either cannot be read.
bool datesAreEquivalent(const std::string& pdfDate, const std::string& xmpDate);

// Whether the text is an XMP date: YYYY[-MM[-DD[Thh:mm[:ss[.s+]]TZD]]].
bool isXmpDate(const std::string& text);

} // namespace pelorin::validator
