#include "tests/support/XmpMetadata.h"

namespace pelorin::test {
namespace {

std::string escapeXml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string description(const std::string& namespaceDeclaration, const std::string& properties) {
    return "  <rdf:Description rdf:about=\"\" " + namespaceDeclaration + ">\n" + properties +
           "  </rdf:Description>\n";
}

} // namespace

std::string XmpMetadata::packet() const {
    std::string rdf = description("xmlns:dc=\"http://purl.org/dc/elements/1.1/\"",
                                  "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
                                      escapeXml(title) + "</rdf:li></rdf:Alt></dc:title>\n");
    if (!pdfaPart.empty()) {
        rdf += description("xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"",
                           "   <pdfaid:part>" + pdfaPart + "</pdfaid:part>\n" +
                               "   <pdfaid:conformance>" + pdfaConformance +
                               "</pdfaid:conformance>\n");
    }
    if (!pdfuaPart.empty()) {
        rdf += description("xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\"",
                           "   <pdfuaid:part>" + pdfuaPart + "</pdfuaid:part>\n");
    }
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n" +
           rdf +
           " </rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end=\"w\"?>\n";
}

} // namespace pelorin::test
