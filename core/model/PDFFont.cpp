#include "core/model/PDFFont.h"

namespace pelorin {

PDFFont PDFFont::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"),
            reader.required<std::string>("name"),
            reader.required<std::string>("subtype"),
            reader.required<bool>("embedded"),
            reader.required<std::string>("encoding"),
            reader.required<std::vector<std::int64_t>>("pages"),
            reader.required<bool>("editable"),
            reader.required<std::string>("reason"),
            reader.required<std::vector<UnicodeMapping>>("codes"),
            reader.optional<bool>("has_unicode_map"),
            reader.optional<std::vector<RecoveredUnicode>>("recovery"),
            reader.optional<std::string>("recovery_reason"),
            reader.optional<bool>("embeddable"),
            reader.optional<std::string>("embed_reason")};
}

// The key order is part of the engine format and puts the embedding facts first.
json::OrderedValue PDFFont::toJson() const {
    return json::ObjectWriter()
        .add("embeddable", embeddable)
        .add("embed_reason", embedReason)
        .add("id", id)
        .add("name", name)
        .add("subtype", subtype)
        .add("embedded", embedded)
        .add("encoding", encoding)
        .add("pages", pages)
        .add("editable", editable)
        .add("reason", reason)
        .add("codes", codes)
        .add("recovery", recovery)
        .add("has_unicode_map", hasUnicodeMap)
        .add("recovery_reason", recoveryReason)
        .take();
}

} // namespace pelorin
