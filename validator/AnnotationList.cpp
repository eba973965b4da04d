#include "validator/AnnotationList.h"

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"

namespace pelorin::validator {

std::vector<AnnotationEntry> listAnnotations(const PageList& pages) {
    std::vector<AnnotationEntry> entries;
    for (std::size_t page = 0; page < pages.pages().size(); ++page) {
        const PageEntry& entry = pages.pages()[page];
        QPDFObjectHandle annotations = PdfObjects::get(entry.page, "/Annots");
        if (!annotations.isArray()) {
            continue;
        }
        int count = annotations.getArrayNItems();
        for (int index = 0; index < count; ++index) {
            QPDFObjectHandle annotation = annotations.getArrayItem(index);
            if (!annotation.isDictionary()) {
                continue;
            }
            std::string subtype = PdfObjects::nameAt(annotation, "/Subtype").value_or("");
            entries.push_back({annotation, static_cast<int>(page), subtype,
                               entry.context + "/annots[" + decimal(index) + "]" +
                                   PdfObjects::label(annotation, "PD" + subtype + "Annot")});
        }
    }
    return entries;
}

} // namespace pelorin::validator
