#include "core/pdf/internal/InterpreterPage.h"

#include "core/pdf/PDFError.h"
#include "core/pdf/internal/DocumentEngines.h"
#include "core/pdf/internal/PageFailure.h"
#include "core/pdf/internal/PageGeometry.h"

#include <PDFDoc.h>
#include <Page.h>

namespace pelorin {

Page& interpreterPage(DocumentEngines& engines, std::size_t pageIndex) {
    auto& interpreter = *engines.interpreter;
    const auto page = engines.objects.getAllPages().at(pageIndex);
    const Ref ref{page.getObjectID(), page.getGeneration()};
    if (pageIndex < static_cast<std::size_t>(interpreter.getNumPages())) {
        Page* candidate = interpreter.getPage(static_cast<int>(pageIndex) + 1);
        if (candidate != nullptr && candidate->getRef() == ref) {
            return *candidate;
        }
    }
    const int number = interpreter.findPage(ref);
    Page* found = number > 0 ? interpreter.getPage(number) : nullptr;
    if (found == nullptr) {
        throw PDFError(PDFError::Reason::damaged, unreadablePage);
    }
    return *found;
}

PageRect pageRect(const PDFRectangle& box) {
    BoundsAccumulator bounds{Affine{}};
    bounds.add(box.x1, box.y1);
    bounds.add(box.x2, box.y2);
    return bounds.box();
}

} // namespace pelorin
