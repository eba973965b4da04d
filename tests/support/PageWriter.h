#pragma once

#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <string_view>

namespace pelorin::test {

class StructureTree;

// Writes one page of a FixtureDocument line by line. With a StructureTree the page is tagged:
// each line becomes the marked content of a new structure element, annotations get an OBJR
// element, and the page number is an artifact. Without one (nullptr) the same calls write the
// same page untagged, so a fixture can come in both forms from one description.
class PageWriter {
public:
    PageWriter(FixtureDocument& document, StructureTree* tree,
               const FixtureDocument::Rectangle& mediaBox = FixtureDocument::a4());

    QPDFObjectHandle page() const { return page_; }
    // The page's content, for drawing that is not a line of text.
    ContentStream& content() { return content_; }

    // Shows `text` at (x, y). Tagged: inside a new `type` element under `parent`, which is
    // returned; untagged: returns a null handle.
    QPDFObjectHandle line(QPDFObjectHandle parent, std::string_view type, double x, double y,
                          double size, std::string_view text);
    // Shows the page number at the foot of the page, from its middle (a /Pagination artifact if
    // tagged).
    void pageNumber(int number);
    // Appends the annotation to the page's /Annots and gives it /P. Tagged: as the OBJR of a new
    // `type` element under `parent`, which is returned; untagged: returns a null handle.
    QPDFObjectHandle annotate(QPDFObjectHandle parent, std::string_view type,
                              QPDFObjectHandle annotation);
    // Writes the content to the page; call once, when the page is complete.
    void finish();

private:
    FixtureDocument& document_;
    StructureTree* tree_;
    QPDFObjectHandle page_;
    ContentStream content_;
};

} // namespace pelorin::test
