#include "core/model/LabelEdit.h"

#include "core/base/TextEquality.h"

namespace pelorin {

LabelEdit LabelEdit::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"), reader.required<std::string>("label")};
}

json::OrderedValue LabelEdit::toJson() const {
    return json::ObjectWriter().add("id", id).add("label", label).take();
}

bool LabelEdit::operator==(const LabelEdit& other) const {
    return id == other.id && TextEquality::equal(label, other.label);
}

} // namespace pelorin
