#include "Pelorin/ui/widgets/canvas/CanvasArguments.h"

#include "Pelorin/model/document/DocumentModel.h"

#include <QCoreApplication>

namespace pelorin {

std::optional<std::int64_t> CanvasArguments::page(std::optional<std::int64_t> selectedPage,
                                                  std::optional<std::int64_t> elementPage,
                                                  std::optional<std::int64_t> readingOrderPage) {
    if (selectedPage)
        return selectedPage;
    if (elementPage)
        return elementPage;
    return readingOrderPage;
}

std::optional<std::int64_t> CanvasArguments::page(const DocumentModel& editor) {
    const std::optional<PDFNode> selected = editor.selected();
    std::optional<std::int64_t> readingOrderPage;
    if (editor.overlayCache)
        readingOrderPage = editor.overlayCache->second->firstPage(editor.selectedNode());
    return page(editor.selectedPage(), selected ? selected->page : std::nullopt, readingOrderPage);
}

QString CanvasArguments::accessibleName(bool showCandidate) {
    return showCandidate ? QCoreApplication::translate("CanvasArguments", "Checked PDF output")
                         : QCoreApplication::translate("CanvasArguments", "Original PDF");
}

} // namespace pelorin
