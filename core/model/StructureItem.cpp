/*
 * Builds, normalises, compares and converts the elements of a structure plan, and supplies the
 * role tables used with them. `operator==` compares elements field by field as they stand, while
 * `comparable` first removes differences that do not count as a change. Reading and writing use
 * the same key order, which has to be kept in step. The role tables are not consulted on reading,
 * so an unknown role is accepted there.
 */
#include "core/model/StructureItem.h"

#include "core/base/TextEquality.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace pelorin {
namespace {

// "P H1" gives "P" from 0 to 1; the next search starts at 2, finds no space and is cut to the size
// 4, giving "H1"; start 5 then ends the loop. Two adjacent spaces would give an empty word, and an
// empty text gives one empty word.
std::vector<std::string> splitAtSpaces(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Works for texts and lists alike, as it needs only `empty()`. A value that is present and not
// empty is returned unchanged.
template <class T> std::optional<T> absentWhenEmpty(const std::optional<T>& value) {
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// An absent span does not equal 1 and so passes through as absent. Other numbers, 0 included, are
// kept and still count as a difference.
std::optional<std::int64_t> absentWhenOne(std::optional<std::int64_t> span) {
    if (span == 1)
        return std::nullopt;
    return span;
}

} // namespace

StructureItem StructureItem::make(std::string id, std::string role,
                                  std::optional<std::string> parent,
                                  std::vector<std::string> content) {
    StructureItem item;
    item.id = std::move(id);
    item.role = std::move(role);
    item.parent = std::move(parent);
    item.content = std::move(content);
    return item;
}

// An element with `rowSpan` 1 and an empty `alt` gets the same form as one with neither. Id, role,
// parent and content are copied as they are, so an empty parent text stays distinct from an absent
// one.
StructureItem StructureItem::comparable() const {
    StructureItem copy = *this;
    copy.alt = absentWhenEmpty(alt);
    copy.language = absentWhenEmpty(language);
    copy.actualText = absentWhenEmpty(actualText);
    copy.scope = absentWhenEmpty(scope);
    copy.summary = absentWhenEmpty(summary);
    copy.rowSpan = absentWhenOne(rowSpan);
    copy.colSpan = absentWhenOne(colSpan);
    copy.headers = absentWhenEmpty(headers);
    copy.merges = absentWhenEmpty(merges);
    return copy;
}

// Function-local statics are initialised once, safely when first reached from several threads.
const std::vector<std::string>& StructureItem::roles() {
    // The adjacent literals join into one text, so each line but the last needs its trailing
    // space; without it "TD" and "THead" would merge into one role. The reference returned stays
    // valid between calls.
    static const std::vector<std::string> table =
        splitAtSpaces("Document Part Sect Div P H H1 H2 H3 H4 H5 H6 L LI Lbl LBody Table TR TH TD "
                      "THead TBody TFoot Figure Formula Form Caption Note Reference Link Span "
                      "BlockQuote Quote Code TOC TOCI Index BibEntry Artifact");
    return table;
}

const std::vector<std::string>& StructureItem::commonRoles() {
    static const std::vector<std::string> table = {
        "P",     "H1",     "H2",      "H3",   "H4",   "H5",   "H6",   "L",       "LI",
        "Table", "Figure", "Caption", "Link", "Form", "Note", "Sect", "Artifact"};
    return table;
}

// The transparent comparator lets callers look up a `string_view` without building a string.
// Containers such as L, Table and TR are not in the set.
const std::set<std::string, std::less<>>& StructureItem::combinableRoles() {
    static const std::set<std::string, std::less<>> table = {
        "P",    "H",       "H1",   "H2",        "H3",         "H4",     "H5",     "H6",
        "Span", "Caption", "Note", "Quote",     "BlockQuote", "Code",   "Lbl",    "LBody",
        "Div",  "Sect",    "Part", "Reference", "TOCI",       "Figure", "Formula"};
    return table;
}

// The fields are assigned one by one because the struct declares them in a different order from
// the keys: `actualText` stands before `scope` there, but "actual_text" comes after "merges" here.
// A braced return would read them in declaration order.
StructureItem StructureItem::fromJson(const json::ObjectReader& reader) {
    // Read in the order of writing, so the first failure reported is the first key written.
    StructureItem item;
    item.id = reader.required<std::string>("id");
    item.role = reader.required<std::string>("role");
    item.parent = reader.optional<std::string>("parent");
    item.content = reader.required<std::vector<std::string>>("content");
    item.alt = reader.optional<std::string>("alt");
    item.language = reader.optional<std::string>("language");
    item.scope = reader.optional<std::string>("scope");
    item.headers = reader.optional<std::vector<std::string>>("headers");
    item.summary = reader.optional<std::string>("summary");
    item.merges = reader.optional<std::vector<std::string>>("merges");
    item.actualText = reader.optional<std::string>("actual_text");
    item.rowSpan = reader.optional<std::int64_t>("row_span");
    item.colSpan = reader.optional<std::int64_t>("col_span");
    return item;
}

// A new field has to be added here and in `fromJson` at the same place, and also to `operator==`,
// or changes to it go unnoticed.
json::OrderedValue StructureItem::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("role", role)
        .add("parent", parent)
        .add("content", content)
        .add("alt", alt)
        .add("language", language)
        .add("scope", scope)
        .add("headers", headers)
        .add("summary", summary)
        .add("merges", merges)
        .add("actual_text", actualText)
        .add("row_span", rowSpan)
        .add("col_span", colSpan)
        .take();
}

bool StructureItem::operator==(const StructureItem& other) const {
    using TextEquality::equal;
    // A span of 1 and an absent span are unequal here; compare the `comparable` forms to find real
    // changes. The lists `content`, `headers` and `merges` must agree in order as well as in their
    // ids.
    return id == other.id && role == other.role && parent == other.parent &&
           content == other.content && equal(alt, other.alt) && equal(language, other.language) &&
           equal(actualText, other.actualText) && equal(scope, other.scope) &&
           rowSpan == other.rowSpan && colSpan == other.colSpan && headers == other.headers &&
           equal(summary, other.summary) && merges == other.merges;
}

} // namespace pelorin
