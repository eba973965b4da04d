#pragma once

#include "core/model/PDFContentItem.h"
#include "core/model/StructureItem.h"
#include "engine/inspect/BarredContent.h"
#include "engine/repair/TagElements.h"

#include <cstdint>
#include <map>
#include <vector>

class QPDF;

namespace pelorin::engine {

class PageNumbers;

// Writes a whole structure plan as the tag tree of a document without tags.
//
// Each element becomes a structure element in plan order below its parent (the tree root for a
// top element), holding first its content, then its child elements; in a PDF 2.0 document the
// elements are put in the PDF 2.0 namespace (StructureNamespaces). Content items are found by the
// inspection's ids (ContentIds) at the operators they occupy (ContentPlaces), which are marked
// with fresh MCIDs (ContentMarker): in the page's content, or in the own content of a form
// XObject drawn once (with the form's MCIDs); other form content is held by marking the Do that
// draws it. Link and widget annotations are held through object references (/OBJR) with their
// /StructParent. Content of Artifact elements, and every painting operator no element holds, is
// marked as an artifact. Marked content the pages and their forms brought from other documents
// (StaleMarks) is taken out first, with the /StructParents no new key replaces. The /ParentTree
// maps each page's and marked form's /StructParents and each annotation's /StructParent back to its
// elements, and the catalog is declared /MarkInfo /Marked true. Barred content (BarredContent) is
// left exactly as it is: a page whose own content is barred keeps its /Contents, and a Do that
// draws a barred form stays unmarked where no element holds it. A document that already has tags
// gets its new tree from TaggedPlanWriter.
struct StructurePlanWriter {
    // `tree` is the document's tag tree, `content` its content as read before any change
    // (nothing when it could not be read) and `barred` the content each page bars. Returns the
    // structure element of each plan item by its id (artifacts have none).
    static TagElements write(QPDF& document, const PageNumbers& pages,
                             const StructureReader::Result& tree,
                             const std::optional<std::vector<PDFContentItem>>& content,
                             const std::map<std::int64_t, BarredContent>& barred,
                             const std::vector<StructureItem>& plan);
};

} // namespace pelorin::engine
