#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <set>
#include <vector>

namespace pelorin {

// A rearrangement of the pages of one document into a new PDF: which source pages it holds, in
// which order, each with a clockwise rotation added. Pages are always named by their source page
// number, never by position. Built as the identity plan and changed only through its operations,
// every source number lies in 1...pageCount and occurs at most once. The operations never fail:
// numbers no entry carries, empty sets and moves past either end change nothing.
class PagePlan {
public:
    struct Entry {
        std::int64_t source = 0; // 1-based page number in the source document
        std::int64_t rotate = 0; // clockwise degrees added to that page; 0 means unchanged

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The identity plan: pages 1...pageCount unrotated; empty when pageCount is below 1.
    explicit PagePlan(std::int64_t pageCount);

    const std::vector<Entry>& entries() const { return entries_; }

    // True when the plan differs from the identity plan of the same page count.
    bool hasChanges() const;

    // The "pages" of the engine's page-copy request: one {"source", "rotate"} object per entry,
    // in plan order.
    json::OrderedValue request() const;

    // Adds `degrees` to the rotation of the chosen pages, as the remainder of the sum by 360
    // (truncated toward zero, so its sign follows the sum).
    void rotate(const std::set<std::int64_t>& pages, std::int64_t degrees);

    // Exchanges each chosen page with the entry `offset` places away, visiting positions from the
    // front for a negative offset and from the back otherwise; a target past either end or
    // holding another chosen page leaves the page where it is. With ±1 a run of chosen pages
    // moves as a block.
    void move(const std::set<std::int64_t>& pages, std::int64_t offset);

    // Drops the chosen pages, unless the set holds as many numbers as the plan has entries.
    void remove(const std::set<std::int64_t>& pages);

    // Keeps only the chosen pages, in plan order; an empty set changes nothing.
    void keep(const std::set<std::int64_t>& pages);

    // Throws LocalError "Keep at least one page." when no entry is left.
    void validate() const;

    friend bool operator==(const PagePlan&, const PagePlan&) = default;

private:
    std::vector<Entry> entries_;
    std::int64_t pageCount_;
};

} // namespace pelorin
