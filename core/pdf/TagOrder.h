#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace pelorin {

class PDFDocument;

// The order in which the tag tree (/StructTreeRoot) reaches the marked-content sequences of the
// pages and the objects its elements name (object references, /OBJR: link and widget
// annotations): depth first, the kids of each structure element in /K order. It is the reading
// order of a tagged document, the order in which assistive technology presents its content.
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

    // The place in reading order of the object numbered `object` and `generation` (such as a
    // link annotation), in the same count as the content's places; none when no element names
    // it through an object reference. The first reference places it.
    std::optional<std::size_t> objectRank(int object, int generation) const;

private:
    using Key = std::tuple<int, int, std::int64_t>; // page object, stream object, MCID

    bool tagged_ = false;
    std::map<Key, std::size_t> ranks_;
    std::map<std::pair<int, int>, std::size_t> objectRanks_; // object and generation numbers
};

} // namespace pelorin
