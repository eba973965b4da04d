#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::engine {

// Marks the content of one content stream for a new tag tree. Each marked range of operators
// (by their index in the stream's tokenization) becomes a marked-content sequence: "/Role
// <</MCID n>> BDC … EMC" for content a tag holds, "/Artifact BMC … EMC" for content no tag
// holds. Every painting operator outside the given ranges (text showing, XObjects, inline
// images, shadings and painted paths with their construction) is marked as an artifact.
//
// Ranges are widened until they nest properly with the stream's text objects and with the
// marked-content sequences it already has. Throws LocalError when two ranges then overlap (the
// content cannot be marked separately).
struct ContentMarker {
    struct Range {
        std::size_t first = 0;
        std::size_t last = 0;
        std::string role;        // the tag's role; empty for an artifact
        std::optional<int> mcid; // absent for an artifact
        // Operators whose content is marked elsewhere (the Do of a form XObject marked inside):
        // neither wrapped nor marked as an artifact.
        bool keep = false;
    };

    // The rewritten content.
    static std::string mark(const std::string& content, std::vector<Range> ranges);
};

} // namespace pelorin::engine
