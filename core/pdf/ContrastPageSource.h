#pragma once

#include "core/base/Bytes.h"
#include "core/checks/ContrastPages.h"

#include <memory>

namespace pelorin {

class PDFDocument;

// The pages of one PDF as the contrast checks read them: text lines from the page layer's text
// reading (PageText) and renderings from PageRenderer, at the contrast scale, with the
// annotations a viewer shows.
class ContrastPageSource : public ContrastPages {
public:
    // Throws LocalError ContrastAudit::unreadableMessage when the bytes are no readable PDF.
    explicit ContrastPageSource(SharedBytes bytes);
    ~ContrastPageSource() override;

    std::size_t pageCount() override;
    // Throws LocalError ContrastAudit::unrenderableMessage when the page's content cannot be read.
    std::vector<ContrastLine> lines(std::size_t pageIndex) override;
    std::optional<ContrastBitmap> render(std::size_t pageIndex) override;
    PageBox cropBox(std::size_t pageIndex) override;
    std::string textIn(std::size_t pageIndex, const PageBox& area) override;

private:
    std::unique_ptr<PDFDocument> document_;
};

} // namespace pelorin
