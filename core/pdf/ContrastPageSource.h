#pragma once

#include "core/base/Bytes.h"
#include "core/checks/ContrastPages.h"
#include "core/pdf/PageContent.h"
#include "core/pdf/PageTextIndex.h"

#include <functional>
#include <memory>
#include <optional>

namespace pelorin {

class PDFDocument;

// The pages of one PDF as the contrast checks read them: text lines from the page layer's text
// reading (PageText) and renderings from PageRenderer, at the contrast scale, with the
// annotations a viewer shows. The text in rectangles is read from the page last asked about,
// collected once (ContentCollector) and kept until another page is asked about, so the many
// rectangles of one page cost one collection.
class ContrastPageSource : public ContrastPages {
public:
    // Collects the content of a page; throws PDFError as ContentCollector::collect does.
    using PageCollection = std::function<PageContent(PDFDocument&, std::size_t pageIndex)>;

    // Throws LocalError ContrastAudit::unreadableMessage when the bytes are no readable PDF.
    explicit ContrastPageSource(SharedBytes bytes);
    ContrastPageSource(SharedBytes bytes, PageCollection collect);
    ~ContrastPageSource() override;

    std::size_t pageCount() override;
    // Throws LocalError ContrastAudit::unrenderableMessage when the page's content cannot be read.
    std::vector<ContrastLine> lines(std::size_t pageIndex) override;
    std::optional<ContrastBitmap> render(std::size_t pageIndex) override;
    PageBox cropBox(std::size_t pageIndex) override;
    std::string textIn(std::size_t pageIndex, const PageBox& area) override;

private:
    std::unique_ptr<PDFDocument> document_;
    PageCollection collect_;
    std::optional<std::size_t> indexedPage_;
    // The text of indexedPage_; nothing when its content could not be read.
    std::optional<PageTextIndex> index_;
};

} // namespace pelorin
