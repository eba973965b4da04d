#pragma once

#include "core/model/StructureItem.h"

#include <cstddef>
#include <vector>

namespace pelorin {

struct PDFInspection;

// Carries a structure plan made on one reading of a PDF's page content (an inspection by an
// earlier version of the engine) over to another reading of the same PDF, in which content items
// may be split, joined, newly listed or gone.
//
// A content id names the operators its item draws ("<kind> <obj>.<gen>:<index>", a range
// "<first>..<last>", and "<page operator>/<form operator>" for what a form XObject draws; a
// repeated drawing ends "#<n>"). An item of the new reading goes to the element that held the same
// id, else to the element that held the item of its kind whose operators hold or overlap its own;
// an item all of whose parts go to one element that held none of them by id is held whole. On an
// untagged PDF, whose plan holds every item once, an item that no element held is marked as an
// artifact in an element of its own, as the earlier repair marked content it did not list; a new
// link or form field gets a Link or Form element, which it needs. Each element keeps its id, role,
// texts, parent and place; an artifact element left without content goes. A plan that already
// fits the new reading comes back unchanged.
//
// Pure and deterministic (a new element's id is derived from its item's id); the work grows with
// the number of items times its logarithm, whatever the earlier reading lists.
namespace PlanCarryOver {

struct Changes {
    std::size_t artifacts = 0;  // artifact elements made for items no element held
    std::size_t controls = 0;   // Link and Form elements made for links and fields no element held
    std::size_t reassigned = 0; // ids of the plan now held by other items (split or joined)
    std::size_t dropped = 0;    // ids of the plan with no item in their place

    bool any() const { return artifacts + controls + reassigned + dropped > 0; }
    friend bool operator==(const Changes&, const Changes&) = default;
};

struct Carried {
    std::vector<StructureItem> plan;
    Changes changes;
};

Carried carry(const std::vector<StructureItem>& plan, const PDFInspection& before,
              const PDFInspection& after);

} // namespace PlanCarryOver

} // namespace pelorin
