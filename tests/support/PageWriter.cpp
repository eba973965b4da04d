#include "tests/support/PageWriter.h"

#include "tests/support/StructureTree.h"

namespace pelorin::test {

PageWriter::PageWriter(FixtureDocument& document, StructureTree* tree,
                       const FixtureDocument::Rectangle& mediaBox)
    : document_(document), tree_(tree), page_(document.addPage(mediaBox)) {}

QPDFObjectHandle PageWriter::line(QPDFObjectHandle parent, std::string_view type, double x,
                                  double y, double size, std::string_view text) {
    if (tree_ == nullptr) {
        content_.text(x, y, size, text);
        return {};
    }
    QPDFObjectHandle element = tree_->mark(parent, type, page_, content_);
    content_.text(x, y, size, text).endMarked();
    return element;
}

void PageWriter::pageNumber(int number) {
    const QPDFObjectHandle::Rectangle box = page_.getKey("/MediaBox").getArrayAsRectangle();
    const double x = (box.llx + box.urx) / 2;
    const double y = box.lly + 30;
    if (tree_ != nullptr) {
        content_.beginArtifact("Pagination");
    }
    content_.text(x, y, 10, pdfNumber(number));
    if (tree_ != nullptr) {
        content_.endMarked();
    }
}

QPDFObjectHandle PageWriter::annotate(QPDFObjectHandle parent, std::string_view type,
                                      QPDFObjectHandle annotation) {
    annotation.replaceKey("/P", page_);
    if (!page_.hasKey("/Annots")) {
        page_.replaceKey("/Annots", QPDFObjectHandle::newArray());
    }
    page_.getKey("/Annots").appendItem(annotation);
    if (tree_ == nullptr) {
        return {};
    }
    return tree_->addAnnotation(parent, type, page_, annotation);
}

void PageWriter::finish() {
    document_.setContents(page_, content_);
}

} // namespace pelorin::test
