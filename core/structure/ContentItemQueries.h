#pragma once

#include "core/model/PDFContentItem.h"
#include "core/model/PDFInspection.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace pelorin {

// Read-only queries on the page-content items of an inspection. Both look at two levels only: the
// top-level items and their direct children; a child's own children stay inside the child record.
// An absent content list counts as empty; nothing is reordered or deduplicated.

// Each top-level item followed by its direct children, in order.
std::vector<PDFContentItem> allContentItems(const PDFInspection& inspection);

// Calls `visit` with each item of `allContentItems`, in order, without copying them.
template <class Visit> void visitAllContentItems(const PDFInspection& inspection, Visit visit) {
    if (!inspection.content)
        return;
    for (const PDFContentItem& item : *inspection.content) {
        visit(item);
        if (item.children)
            for (const PDFContentItem& child : *item.children)
                visit(child);
    }
}

// What a plan that assigns `assigned` must cover: per top-level item, the item itself when its id
// is assigned, else its direct children when it has any, else the item itself. An untagged plan's
// content assignment is complete when its assigned ids equal the ids of this list.
std::vector<PDFContentItem> coveredContent(const PDFInspection& inspection,
                                           const std::unordered_set<std::string>& assigned);

// Calls `visit` with each item of `coveredContent(assigned)`, in order, without copying them.
// `assigned` is any set of ids with `contains`, such as views into the plan.
template <class Assigned, class Visit>
void visitCoveredContent(const PDFInspection& inspection, const Assigned& assigned, Visit visit) {
    if (!inspection.content)
        return;
    for (const PDFContentItem& item : *inspection.content) {
        if (item.children && !item.children->empty() && !assigned.contains(item.id)) {
            for (const PDFContentItem& child : *item.children)
                visit(child);
        } else {
            visit(item);
        }
    }
}

} // namespace pelorin
