#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin::engine {

// Marks the content of one content stream for a new tag tree. The operators (by their index in
// the stream's tokenization) that each owner claims become marked-content sequences: "/Role
// <</MCID n>> BDC … EMC" for content a tag holds, "/Artifact BMC … EMC" for content no tag
// holds. Every painting operator no owner claims (text showing, XObjects, inline images,
// shadings and painted paths with their construction) is marked as an artifact.
//
// An owner's claims may repeat, overlap and lie apart; the operators between two of its claims
// go with them unless another owner claims something there. Each stretch of one owner's
// operators is widened to the marked-content sequences it cuts through, and to the text objects
// it cuts through that nest with those sequences (not one that a sequence opens in and closes
// out of), when that takes in nothing another owner claims; otherwise it is marked in parts, one
// for each piece of it that lies within one text object or sequence, each part with its own
// MCID. A claim that ends with the BI of an inline image takes the image up to its EI; one that
// starts with the operator that paints a path takes the path's construction before it, since no
// marked content may stand inside a path object. Throws LocalError when two owners claim one
// operator (the content cannot be marked separately).
//
// Operators `dropped` marks (by index: the BDC and EMC of stale sequences, StaleMarks) are left
// out of the rewritten content and open or close nothing for the marking.
struct ContentMarker {
    static constexpr int artifact = -1; // the owner of content no tag holds
    // The owner of operators left as they are, neither marked nor made artifacts: the Do of a
    // form XObject whose content is marked inside the form.
    static constexpr int kept = -2;

    struct Claim {
        std::size_t first = 0;
        std::size_t last = 0;
        int owner = artifact; // a tag: its index into the roles given to mark()
    };

    struct Marked {
        std::string content;
        std::vector<int> owners; // the owner of each MCID, by MCID (numbered in stream order)
    };

    // The rewritten content; `roles` gives the role of each tag owner.
    static Marked mark(const std::string& content, const std::vector<Claim>& claims,
                       const std::vector<std::string>& roles,
                       const std::vector<bool>& dropped = {});
};

} // namespace pelorin::engine
