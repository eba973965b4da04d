#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>

namespace pelorin::validator {

// One identification property of the XMP metadata: its value and the namespace prefix the
// file wrote it with (the namespace itself is matched by its URI).
struct XmpProperty {
    std::string value;
    std::string prefix;
};

// What the checks need from the document's XMP metadata (the catalog's /Metadata stream),
// read with libxml2 without entities, DTD loading or network.
struct XmpFacts {
    bool present = false;    // the catalog has a /Metadata stream
    bool wellFormed = false; // its data is well-formed XML
    std::optional<XmpProperty> uaPart, uaAmd, uaCorr, uaRev;
    std::optional<XmpProperty> aPart, aConformance, aAmd, aCorr, aRev;
    bool hasTitle = false;               // dc:title holds a non-empty entry
    bool hasDefaultLanguageText = false; // a language alternative has an x-default entry

    static XmpFacts read(QPDFObjectHandle catalog);
    // Reads XMP packet data (exposed for the tests).
    static XmpFacts parse(const std::string& data);
};

} // namespace pelorin::validator
