/*
 * Stores the result of comparing the pages of a source file and an output file, converts it to and
 * from JSON, and lists the pages that changed. The comparison and its page entries each have their
 * own pair of JSON functions, and the outer pair handles the entries as a vector.
 */
#include "core/evidence/AppearanceComparison.h"

#include "core/base/TextEquality.h"

namespace pelorin {

PageAppearanceChange PageAppearanceChange::fromJson(const json::ObjectReader& reader) {
    // The first three values share one type and are matched by position, so their order must
    // follow the members.
    return {reader.required<std::int64_t>("page"), reader.required<std::int64_t>("changedPixels"),
            reader.required<std::int64_t>("totalPixels"), reader.required<bool>("geometryChanged")};
}

json::OrderedValue PageAppearanceChange::toJson() const {
    return json::ObjectWriter()
        .add("page", page)
        .add("changedPixels", changedPixels)
        .add("totalPixels", totalPixels)
        .add("geometryChanged", geometryChanged)
        .take();
}

// Page numbers come out in the order of the stored entries, neither sorted nor freed of
// duplicates.
std::vector<std::int64_t> AppearanceComparison::changedPages() const {
    std::vector<std::int64_t> changed;
    for (const PageAppearanceChange& change : pages) {
        if (change.changed())
            changed.push_back(change.page);
    }
    return changed;
}

AppearanceComparison AppearanceComparison::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("sourceSHA256"),
            reader.required<std::string>("outputSHA256"), reader.required<std::string>("status"),
            reader.required<std::string>("detail"),
            reader.required<std::vector<PageAppearanceChange>>("pages")};
}

json::OrderedValue AppearanceComparison::toJson() const {
    return json::ObjectWriter()
        .add("sourceSHA256", sourceSHA256)
        .add("outputSHA256", outputSHA256)
        .add("status", status)
        .add("detail", detail)
        .add("pages", pages)
        .take();
}

// Status must match exactly, while the detail text is compared through TextEquality.
bool operator==(const AppearanceComparison& a, const AppearanceComparison& b) {
    return a.sourceSHA256 == b.sourceSHA256 && a.outputSHA256 == b.outputSHA256 &&
           a.status == b.status && TextEquality::equal(a.detail, b.detail) && a.pages == b.pages;
}

} // namespace pelorin
