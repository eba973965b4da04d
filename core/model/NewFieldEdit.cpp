#include "core/model/NewFieldEdit.h"

#include "core/base/Finite.h"
#include "core/base/LocalError.h"
#include "core/base/TextEquality.h"
#include "core/base/Uuid.h"

#include <utility>

namespace pelorin {

NewFieldEdit NewFieldEdit::create(std::string name, std::string label, std::string kind,
                                  std::int64_t page, std::vector<double> bounds, std::string parent,
                                  bool required, bool multiline) {
    if (!allFinite(bounds))
        throw LocalError("The new field's bounds must be finite numbers.");
    NewFieldEdit edit;
    edit.id = Uuid::random().text();
    edit.name = std::move(name);
    edit.label = std::move(label);
    edit.kind = std::move(kind);
    edit.page = page;
    edit.bounds = std::move(bounds);
    edit.parent = std::move(parent);
    edit.required = required;
    edit.multiline = multiline;
    return edit;
}

NewFieldEdit NewFieldEdit::fromJson(const json::ObjectReader& reader) {
    // Read in the order of writing, so the first failure reported is the first key written.
    NewFieldEdit edit;
    edit.id = reader.required<std::string>("id");
    edit.name = reader.required<std::string>("name");
    edit.label = reader.required<std::string>("label");
    edit.kind = reader.required<std::string>("kind");
    edit.page = reader.required<std::int64_t>("page");
    edit.bounds = reader.required<std::vector<double>>("bounds");
    edit.parent = reader.required<std::string>("parent");
    edit.required = reader.required<bool>("required");
    edit.multiline = reader.required<bool>("multiline");
    edit.options = reader.optional<std::vector<std::string>>("options");
    edit.value = reader.optional<std::string>("value");
    edit.values = reader.optional<std::vector<std::string>>("values");
    edit.multiSelect = reader.optional<bool>("multi_select");
    edit.formatHint = reader.optional<std::string>("format_hint");
    edit.errorHelp = reader.optional<std::string>("error_help");
    return edit;
}

json::OrderedValue NewFieldEdit::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("label", label)
        .add("kind", kind)
        .add("page", page)
        .add("bounds", bounds)
        .add("parent", parent)
        .add("required", required)
        .add("multiline", multiline)
        .add("options", options)
        .add("value", value)
        .add("values", values)
        .add("multi_select", multiSelect)
        .add("format_hint", formatHint)
        .add("error_help", errorHelp)
        .take();
}

bool NewFieldEdit::operator==(const NewFieldEdit& other) const {
    using TextEquality::equal;
    return id == other.id && name == other.name && equal(label, other.label) &&
           kind == other.kind && page == other.page && bounds == other.bounds &&
           parent == other.parent && required == other.required && multiline == other.multiline &&
           equal(options, other.options) && equal(value, other.value) &&
           multiSelect == other.multiSelect && equal(values, other.values) &&
           equal(formatHint, other.formatHint) && equal(errorHelp, other.errorHelp);
}

} // namespace pelorin
