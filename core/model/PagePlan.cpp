/*
 * Holds the page plan as a list of source numbers with rotations and edits that list in place.
 * Each operation finds its pages by source number, so a set chosen before a move still names the
 * same pages after it. `request` turns the current list into JSON without checking it; `validate`
 * is the separate test for an empty plan.
 */
#include "core/model/PagePlan.h"

#include "core/base/LocalError.h"

#include <algorithm>
#include <utility>

namespace pelorin {

PagePlan::PagePlan(std::int64_t pageCount) : pageCount_(pageCount) {
    for (std::int64_t page = 1; page <= pageCount; ++page)
        entries_.push_back({page, 0});
}

// `pageCount_` keeps the count given at construction, so a plan with pages removed is compared
// with the full one. A page moved away and back counts as no change.
bool PagePlan::hasChanges() const {
    return *this != PagePlan(pageCount_);
}

json::OrderedValue PagePlan::request() const {
    json::OrderedValue pages = json::OrderedValue::array();
    for (const Entry& entry : entries_) {
        pages.push_back(
            json::ObjectWriter().add("source", entry.source).add("rotate", entry.rotate).take());
    }
    return pages;
}

void PagePlan::rotate(const std::set<std::int64_t>& pages, std::int64_t degrees) {
    for (Entry& entry : entries_) {
        if (!pages.contains(entry.source))
            continue;
        std::int64_t sum = 0;
        // Only a sum of two like-signed values can overflow; reducing the angle first then gives
        // the same remainder, since the sum keeps its sign.
        if (__builtin_add_overflow(entry.rotate, degrees, &sum))
            sum = entry.rotate + degrees % 360;
        // 270 + 180 gives 90, and four turns of 90 return to 0. A turn of -90 stays -90, which
        // does not compare equal to 270.
        entry.rotate = sum % 360;
    }
}

void PagePlan::move(const std::set<std::int64_t>& pages, std::int64_t offset) {
    const auto count = static_cast<std::int64_t>(entries_.size());
    const auto chosen = [&](std::int64_t position) {
        return pages.contains(entries_[static_cast<std::size_t>(position)].source);
    };
    const auto visit = [&](std::int64_t i) {
        // The target i + offset, tested without forming a sum that could overflow.
        if (offset == 0 || offset < -i || offset > count - 1 - i || !chosen(i))
            return;
        const std::int64_t target = i + offset;
        // Chosen pages do not pass each other: with pages 1 and 2 chosen at the front and offset
        // -1, page 1 has no target and page 2 finds page 1, so both stay.
        if (chosen(target))
            return;
        std::swap(entries_[static_cast<std::size_t>(i)],
                  entries_[static_cast<std::size_t>(target)]);
    };
    // The leading page of a run must go first to free the place for the next. With 1 2 3 4, pages
    // 2 and 3 chosen and offset -1, the plan becomes 2 1 3 4 and then 2 3 1 4; from the back, page
    // 3 would be blocked by page 2.
    if (offset < 0) {
        for (std::int64_t i = 0; i < count; ++i)
            visit(i);
    } else {
        for (std::int64_t i = count - 1; i >= 0; --i)
            visit(i);
    }
}

void PagePlan::remove(const std::set<std::int64_t>& pages) {
    // Source numbers are unique, so a set smaller than the plan leaves at least one entry. Numbers
    // that no entry carries count towards the size too.
    if (pages.size() >= entries_.size())
        return;
    std::erase_if(entries_, [&](const Entry& entry) { return pages.contains(entry.source); });
}

void PagePlan::keep(const std::set<std::int64_t>& pages) {
    if (pages.empty())
        return;
    std::erase_if(entries_, [&](const Entry& entry) { return !pages.contains(entry.source); });
}

// A plan is empty after a page count below 1, or after `keep` with a set that names none of its
// pages; `remove` cannot empty it.
void PagePlan::validate() const {
    if (entries_.empty())
        throw LocalError::message("Keep at least one page.");
}

} // namespace pelorin
