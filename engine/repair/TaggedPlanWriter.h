#pragma once

#include "core/model/StructureItem.h"
#include "engine/inspect/StructureReader.h"
#include "engine/repair/TagElements.h"

#include <vector>

class QPDF;

namespace pelorin::engine {

class PageNumbers;

// Writes a whole structure plan as the new tag tree of a document that already has tags.
//
// The page content keeps its marked-content sequences and their MCIDs: what changes is which
// structure element holds each of them. An item named after an existing tag keeps that tag's
// element (its attributes, and its role unless the plan gives another) and holds the tag's own
// marked content and annotations, followed by those of the tags the item `merges`; an item with
// a new id becomes a new element. Each element's kids are its plan children in plan order, with
// each piece of its own content kept just before the child that followed it in the old tree.
// Every sequence that an old tag held is held by exactly one new element, so every marked
// character stays marked once. The /ParentTree is written anew (pages, then form XObjects with
// marked content of their own, then annotations), /StructParents and /StructParent of pages and
// annotations that no longer hold tagged content are removed, and /IDTree entries of elements
// that were merged away are dropped. The tree root keeps its role map, class map and namespaces.
//
// Refused with one sentence: a plan that leaves out an existing tag or combines one twice, names
// a tag or parent that does not exist, or assigns page content (a tagged PDF reports no content
// items; its content is held by its tags).
struct TaggedPlanWriter {
    // `tree` is the document's tag tree as read before any change. Returns the structure
    // element of each plan item by its id.
    static TagElements write(QPDF& document, const PageNumbers& pages,
                             const StructureReader::Result& tree,
                             const std::vector<StructureItem>& plan);
};

} // namespace pelorin::engine
