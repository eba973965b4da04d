#include "core/structure/StructurePreviewRow.h"

namespace pelorin {

std::string StructurePreviewRow::announcement() const {
    std::string text;
    const auto add = [&](const std::string& part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    for (const std::string* part : {&role, &content})
        if (!part->empty())
            add(*part);
    for (const std::string& detail : details)
        add(detail);
    return text;
}

} // namespace pelorin
