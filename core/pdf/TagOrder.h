#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

namespace pelorin {

class PDFDocument;

// The order in which the tag tree (/StructTreeRoot) reaches the marked-content sequences of the
// pages: depth first, the kids of each structure element in /K order. It is the reading order
// of a tagged document, the order in which assistive technology presents its content.
//
// A sequence is named by its page, the content stream that holds it (the page itself, or the
// form XObject a marked-content reference names with /Stm) and its MCID; its page is the /Pg
// of the reference or of the nearest element above it that has one. The first tag that claims a
// sequence places it. An element reached a second time is not walked again, and the walk stops
// past `maximumDepth` nested elements or `maximumKids` kid entries, so that a hostile tree
// cannot make it endless.
class TagOrder {
public:
    static constexpr int maximumDepth = 512;
    static constexpr std::size_t maximumKids = 2'000'000;

    // Reads the tag tree of `document`; a document without one reads as untagged. Throws
    // PDFError when the objects of the tree cannot be read at all.
    static TagOrder read(PDFDocument& document);

    // The catalog has a /StructTreeRoot dictionary.
    bool tagged() const { return tagged_; }

    // The place in reading order of the content of `entry` (an index into the marked-content
    // table of `page`, or -1), through the innermost sequence around it that has an MCID; none
    // when no tag claims that sequence. MCIDs in a form XObject without its own /StructParents
    // are the page's, so a sequence the tree does not name in the form is looked up on the page.
    std::optional<std::size_t> rank(const PageContent& page, int entry) const;

private:
    using Key = std::tuple<int, int, std::int64_t>; // page object, stream object, MCID

    bool tagged_ = false;
    std::map<Key, std::size_t> ranks_;
};

} // namespace pelorin
