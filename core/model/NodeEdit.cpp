#include "core/model/NodeEdit.h"

#include "core/base/TextEquality.h"

namespace pelorin {

bool NodeEdit::isEmpty() const {
    return !role && !alt && !language && !actualText && !scope && !rowSpan && !colSpan &&
           !headers && !mathml;
}

NodeEdit NodeEdit::fromJson(const json::ObjectReader& reader) {
    // Read in the order of writing, so the first failure reported is the first key written.
    NodeEdit edit;
    edit.id = reader.required<std::string>("id");
    edit.role = reader.optional<std::string>("role");
    edit.alt = reader.optional<std::string>("alt");
    edit.language = reader.optional<std::string>("language");
    edit.scope = reader.optional<std::string>("scope");
    edit.headers = reader.optional<std::vector<std::string>>("headers");
    edit.mathml = reader.optional<std::string>("mathml");
    edit.actualText = reader.optional<std::string>("actual_text");
    edit.rowSpan = reader.optional<std::int64_t>("row_span");
    edit.colSpan = reader.optional<std::int64_t>("col_span");
    return edit;
}

json::OrderedValue NodeEdit::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("role", role)
        .add("alt", alt)
        .add("language", language)
        .add("scope", scope)
        .add("headers", headers)
        .add("mathml", mathml)
        .add("actual_text", actualText)
        .add("row_span", rowSpan)
        .add("col_span", colSpan)
        .take();
}

bool NodeEdit::operator==(const NodeEdit& other) const {
    using TextEquality::equal;
    return id == other.id && role == other.role && equal(alt, other.alt) &&
           equal(language, other.language) && equal(actualText, other.actualText) &&
           equal(scope, other.scope) && rowSpan == other.rowSpan && colSpan == other.colSpan &&
           headers == other.headers && equal(mathml, other.mathml);
}

} // namespace pelorin
