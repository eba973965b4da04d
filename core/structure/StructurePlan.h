#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelorin {

// Validation, table lookup, building and editing of a whole structure plan: the ordered list of
// `StructureItem` that is a document's editable tag tree. Every function is pure: it takes a plan
// and returns a new one, or throws `LocalError` with one sentence and changes nothing. The
// editing operations do not validate their result; every caller runs `validate` on a plan before
// it keeps it. Each operation given an element id acts on the first element with that id.
//
// Plans may hold 100,000 elements: every function makes a few linear passes through hash maps,
// and every walk up a parent chain is bounded, so a cyclic or very deep plan never loops.
namespace StructurePlan {

// The most elements a plan may hold.
inline constexpr std::size_t maximumElements = 100'000;

// Checks the whole plan against the inspection it is meant for: ids, roles, table attributes,
// languages, artifacts, parent chains, and either the existing tags (a tagged PDF) or the page
// content (an untagged PDF). Throws `LocalError` with the sentence of the first failing check.
void validate(const std::vector<StructureItem>& plan, const PDFInspection& inspection);
// The checks of `validate` that read an element's texts (its description, replacement text and
// language) and nothing else of the plan: a valid plan in which one element changed only those
// texts stays valid exactly when they pass.
void validateTexts(const StructureItem& element);

// Element id to the id of its table: the nearest element with role "Table" among the element and
// its ancestors, looking at no more than 100 elements. A Table maps to itself; elements outside
// every table have no entry.
std::unordered_map<std::string, std::string> tableIDs(const std::vector<StructureItem>& plan);
std::optional<std::string> tableID(std::string_view id, const std::vector<StructureItem>& plan);

// The first plan of a document: one element per existing tag, or, for an untagged PDF, a
// Document root with one element per top-level content item.
std::vector<StructureItem> initial(const PDFInspection& inspection);
// The first plan with the draft's element edits and child orders applied.
std::vector<StructureItem> initial(const PDFInspection& inspection, const PDFEdits& edits);

// Joins an element with its next sibling: existing tags record the sibling in `merges`, draft
// elements of an untagged PDF take over its content.
std::vector<StructureItem> combining(std::string_view id, const std::vector<StructureItem>& plan,
                                     const PDFInspection& inspection);
// Undoes the last combination of an element, restoring that tag after it. Never fails.
std::vector<StructureItem> separating(std::string_view id, const std::vector<StructureItem>& plan,
                                      const PDFInspection& inspection);
// Removes an element that holds nothing; an existing tag is recorded in its parent's `merges`.
std::vector<StructureItem> removingEmpty(std::string_view id,
                                         const std::vector<StructureItem>& plan,
                                         const PDFInspection& inspection);
// Moves an element under `parent` (absent: to the top), before the first element `before` names,
// else to the end. A move into the element's own subtree leaves the plan as it was.
std::vector<StructureItem> moving(std::string_view id, const std::optional<std::string>& before,
                                  const std::optional<std::string>& parent,
                                  const std::vector<StructureItem>& plan);

} // namespace StructurePlan

} // namespace pelorin
