#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

class QPDF;

namespace pelorin::engine {

// Gives a formula element its MathML. PDF 2.0 carries the markup itself as an associated file of
// the element (/AF, relationship /Supplement, MIME type application/mathml+xml). Earlier versions
// have no associated files: there the markup's text, read in document order, becomes the
// element's alternative description when it has none. Markup that is no well-formed XML (or has
// a document type declaration) gives no text.
struct FormulaMarkup {
    static void attach(QPDF& document, QPDFObjectHandle element, const std::string& mathml);

    // The text of the markup, its runs of white space made single spaces.
    static std::string spokenText(const std::string& mathml);
};

} // namespace pelorin::engine
