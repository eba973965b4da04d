#include "core/model/PDFNode.h"

#include "core/base/TextEquality.h"

namespace pelorin {

PDFNode PDFNode::fromJson(const json::ObjectReader& reader) {
    using Texts = std::vector<std::string>;
    return {
        reader.optional<std::string>("object_ref"), reader.required<std::string>("id"),
        reader.required<std::string>("role"),       reader.required<std::string>("effective_role"),
        reader.required<std::int64_t>("depth"),     reader.optional<std::int64_t>("page"),
        reader.required<std::string>("label"),      reader.required<std::string>("alt"),
        reader.required<std::string>("language"),   reader.required<std::string>("actual_text"),
        reader.optional<std::string>("parent"),     reader.required<Texts>("children"),
        reader.required<bool>("can_reorder"),       reader.required<std::string>("scope"),
        reader.required<std::int64_t>("row_span"),  reader.required<std::int64_t>("col_span"),
        reader.required<Texts>("headers"),          reader.required<bool>("can_change_role"),
        reader.required<bool>("can_change_alt"),    reader.optional<std::string>("summary"),
        reader.optional<std::string>("mathml"),     reader.optional<std::string>("language_issue")};
}

json::OrderedValue PDFNode::toJson() const {
    return json::ObjectWriter()
        .add("object_ref", objectRef)
        .add("id", id)
        .add("role", role)
        .add("depth", depth)
        .add("page", page)
        .add("label", label)
        .add("alt", alt)
        .add("language", language)
        .add("language_issue", languageIssue)
        .add("parent", parent)
        .add("children", children)
        .add("scope", scope)
        .add("headers", headers)
        .add("summary", summary)
        .add("mathml", mathml)
        .add("actual_text", actualText)
        .add("can_reorder", canReorder)
        .add("row_span", rowSpan)
        .add("col_span", colSpan)
        .add("effective_role", effectiveRole)
        .add("can_change_role", canChangeRole)
        .add("can_change_alt", canChangeAlt)
        .take();
}

bool PDFNode::operator==(const PDFNode& other) const {
    using TextEquality::equal;
    return objectRef == other.objectRef && id == other.id && role == other.role &&
           effectiveRole == other.effectiveRole && depth == other.depth && page == other.page &&
           equal(label, other.label) && equal(alt, other.alt) && equal(language, other.language) &&
           equal(actualText, other.actualText) && parent == other.parent &&
           children == other.children && canReorder == other.canReorder && scope == other.scope &&
           rowSpan == other.rowSpan && colSpan == other.colSpan && headers == other.headers &&
           canChangeRole == other.canChangeRole && canChangeAlt == other.canChangeAlt &&
           equal(summary, other.summary) && equal(mathml, other.mathml) &&
           equal(languageIssue, other.languageIssue);
}

} // namespace pelorin
