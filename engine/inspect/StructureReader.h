#pragma once

#include "core/model/PDFNode.h"
#include "core/model/PDFRoleMapping.h"
#include "engine/inspect/MarkOwners.h"

#include <qpdf/QPDF.hh>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::engine {

class PageNumbers;

// An annotation that a tag holds through an object reference (/Type /OBJR).
struct HeldAnnotation {
    std::string node; // id of the tag
    QPDFObjGen annotation;
    std::optional<std::int64_t> page; // from the reference's /Pg, else the tag's
};

// Reads the tag tree (/StructTreeRoot) into the flat node list of an inspection.
//
// Node ids: a structure element that is an indirect object is named "<obj> <gen>", which is
// also its `object_ref`. A structure element written as a direct dictionary inside the /K of
// another object has no `object_ref`; its id is the id of the element (or of the structure tree
// root) whose /K holds it, followed by "/" and its 0-based position in that /K array (0 when /K
// holds it alone), e.g. "12 0/3" or, one level further down, "12 0/3/0". A direct structure tree
// root is named by the catalog's "<obj> <gen>". Ids depend only on the bytes, so they are the
// same in every run and a repair finds each element again by the same rule.
//
// The nodes are listed in document order (depth first, kids in /K order); top-level elements have
// depth 0. The list always forms a tree: an element reached a second time (listed as a kid of two
// parents, or inside itself) is reported once, where it is first reached, and counted in
// `repeated`. Elements deeper than `maximumDepth`, and everything past `maximumNodes` elements
// or `maximumKids` kid entries, are left out and set `truncated`.
struct StructureReader {
    static constexpr int maximumDepth = 512;
    static constexpr std::size_t maximumNodes = 100'000;
    static constexpr std::size_t maximumKids = 2'000'000;

    struct Result {
        bool present = false;       // the catalog has a /StructTreeRoot dictionary
        std::vector<PDFNode> nodes; // without labels (see NodeLabels)
        // The element behind each node, parallel to `nodes`, so that a repair changes exactly
        // the tag it names.
        std::vector<QPDFObjectHandle> elements;
        std::vector<std::vector<ContentPart>> parts; // of each node, parallel to `nodes`
        std::vector<PDFRoleMapping> roleMap;
        MarkOwners owners;
        std::vector<HeldAnnotation> annotations;
        std::size_t repeated = 0;
        bool truncated = false;
        std::size_t unresolvedHeaders = 0; // /Headers entries that name no element's /ID
    };

    // Throws qpdf's exceptions when objects of the tree cannot be read at all.
    static Result read(QPDF& document, const PageNumbers& pages);
};

} // namespace pelorin::engine
