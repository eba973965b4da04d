#include "core/model/UnicodeMapEdit.h"

namespace pelorin {

UnicodeMapEdit UnicodeMapEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("font_id"),
            reader.required<std::vector<UnicodeMapping>>("mappings")};
}

json::OrderedValue UnicodeMapEdit::toJson() const {
    return json::ObjectWriter().add("font_id", fontID).add("mappings", mappings).take();
}

} // namespace pelorin
