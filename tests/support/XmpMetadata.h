#pragma once

#include <string>

namespace pelorin::test {

// The document-level XMP packet of a fixture: its title (dc:title, x-default) and the
// conformance claims a validator reads (pdfaid:part/conformance, pdfuaid:part).
struct XmpMetadata {
    std::string title;
    std::string pdfaPart;        // "1" to "4"; empty: no PDF/A claim
    std::string pdfaConformance; // "A", "B" or "U" with a PDF/A claim
    std::string pdfuaPart;       // "1" or "2"; empty: no PDF/UA claim

    // The complete packet, <?xpacket begin …?> to <?xpacket end="w"?>.
    std::string packet() const;
};

} // namespace pelorin::test
