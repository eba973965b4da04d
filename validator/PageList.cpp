/*
 * Builds one numbered page list from the document, so that an index into it, the number in its
 * report context and the result of a lookup by object agree.
 */
#include "validator/PageList.h"

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

namespace pelorin::validator {

PageList::PageList(QPDF& document) {
    for (QPDFPageObjectHelper& helper : QPDFPageDocumentHelper(document).getAllPages()) {
        QPDFObjectHandle page = helper.getObjectHandle();
        int index = static_cast<int>(pages_.size());
        pages_.push_back({page, "root/document[0]/pages[" + decimal(index) + "]" +
                                    PdfObjects::label(page, "PDPage")});
        // emplace does not overwrite, so for a repeated object number the first index would stay.
        indexByObject_.emplace(page.getObjGen(), index);
    }
}

std::optional<int> PageList::indexOf(QPDFObjGen page) const {
    auto found = indexByObject_.find(page);
    return found == indexByObject_.end() ? std::nullopt : std::optional<int>(found->second);
}

std::optional<int> PageList::indexOf(QPDFObjectHandle page) const {
    // A direct object has no object number of its own to look up.
    if (!page.isIndirect()) {
        return std::nullopt;
    }
    return indexOf(page.getObjGen());
}

} // namespace pelorin::validator
