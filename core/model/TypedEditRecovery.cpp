#include "core/model/TypedEditRecovery.h"

#include "core/base/TextEquality.h"

#include <set>

namespace pelorin {

std::vector<std::pair<std::string, std::string>>
TypedEditRecovery::changes(const TypedEditRecovery& current) const {
    std::vector<std::pair<std::string, std::string>> list;
    const auto text = [&](const char* label, const std::string& saved, const std::string& now) {
        if (!TextEquality::equal(saved, now)) {
            list.emplace_back(label, saved.empty() ? "Cleared" : saved);
        }
    };
    const auto number = [&](const char* label, std::int64_t saved, std::int64_t now) {
        if (saved != now)
            list.emplace_back(label, std::to_string(saved));
    };
    text("Document title", title, current.title);
    text("Document language", language, current.language);
    text("Role", role, current.role);
    text("Alternative text", alt, current.alt);
    text("Element language", nodeLanguage, current.nodeLanguage);
    text("Replacement text", actualText, current.actualText);
    text("Header scope", scope, current.scope);
    text("MathML", mathml.value_or(""), current.mathml.value_or(""));
    number("Rows spanned", rowSpan, current.rowSpan);
    number("Columns spanned", colSpan, current.colSpan);
    const std::set<std::string> savedHeaders(headers.begin(), headers.end());
    const std::set<std::string> currentHeaders(current.headers.begin(), current.headers.end());
    if (savedHeaders != currentHeaders) {
        list.emplace_back("Explicit headers", std::to_string(headers.size()) + " selected");
    }
    return list;
}

TypedEditRecovery TypedEditRecovery::fromJson(const json::ObjectReader& reader) {
    return {reader.optional<std::string>("nodeID"),
            reader.required<std::string>("title"),
            reader.required<std::string>("language"),
            reader.required<std::string>("role"),
            reader.required<std::string>("alt"),
            reader.required<std::string>("nodeLanguage"),
            reader.required<std::string>("actualText"),
            reader.required<std::string>("scope"),
            reader.required<std::int64_t>("rowSpan"),
            reader.required<std::int64_t>("colSpan"),
            reader.required<std::vector<std::string>>("headers"),
            reader.optional<std::string>("mathml"),
            reader.required<Date>("savedAt")};
}

json::OrderedValue TypedEditRecovery::toJson() const {
    return json::ObjectWriter()
        .add("nodeID", nodeID)
        .add("title", title)
        .add("language", language)
        .add("role", role)
        .add("alt", alt)
        .add("nodeLanguage", nodeLanguage)
        .add("actualText", actualText)
        .add("scope", scope)
        .add("rowSpan", rowSpan)
        .add("colSpan", colSpan)
        .add("headers", headers)
        .add("mathml", mathml)
        .add("savedAt", savedAt)
        .take();
}

bool operator==(const TypedEditRecovery& a, const TypedEditRecovery& b) {
    return a.nodeID == b.nodeID && TextEquality::equal(a.title, b.title) &&
           TextEquality::equal(a.language, b.language) && a.role == b.role &&
           TextEquality::equal(a.alt, b.alt) &&
           TextEquality::equal(a.nodeLanguage, b.nodeLanguage) &&
           TextEquality::equal(a.actualText, b.actualText) && a.scope == b.scope &&
           a.rowSpan == b.rowSpan && a.colSpan == b.colSpan && a.headers == b.headers &&
           TextEquality::equal(a.mathml, b.mathml) && a.savedAt == b.savedAt;
}

} // namespace pelorin
