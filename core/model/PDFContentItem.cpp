#include "core/model/PDFContentItem.h"

#include "core/base/TextEquality.h"

namespace pelorin {

PDFContentItem PDFContentItem::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"),
            reader.required<std::int64_t>("page"),
            reader.required<std::string>("kind"),
            reader.required<std::string>("text"),
            reader.optional<std::vector<double>>("bounds"),
            reader.optional<std::vector<PDFContentItem>>("children"),
            reader.optional<double>("size")};
}

json::OrderedValue PDFContentItem::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("page", page)
        .add("kind", kind)
        .add("text", text)
        .add("bounds", bounds)
        .add("children", children)
        .add("size", size)
        .take();
}

bool PDFContentItem::operator==(const PDFContentItem& other) const {
    return id == other.id && page == other.page && kind == other.kind &&
           TextEquality::equal(text, other.text) && bounds == other.bounds &&
           children == other.children && size == other.size;
}

} // namespace pelorin
