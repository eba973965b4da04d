#pragma once

#include "core/model/PDFMark.h"
#include "core/model/PDFNode.h"
#include "engine/inspect/MarkOwners.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pelorin::engine {

// The short display text of each tag (`PDFNode::label`), taken from what the tag shows: its
// replacement text when it has one; else its content in /K order, the text of its own marked
// content and the labels of its children interleaved as /K lists them; else the text of its
// first mark that has one (a link's description, a form field's label); else its alternative
// text. White space is collapsed and the label cut to `maximumCharacters` user-perceived
// characters.
struct NodeLabels {
    static constexpr std::size_t maximumCharacters = 80;

    // `parts` is the content of each node in /K order (parallel to `nodes`), `texts` the text of
    // each owned marked-content sequence, and `marks` the marked-content section by tag id, or
    // null when it was not produced.
    static void fill(std::vector<PDFNode>& nodes,
                     const std::vector<std::vector<ContentPart>>& parts, const MarkTexts& texts,
                     const std::map<std::string, std::vector<PDFMark>>* marks);
};

} // namespace pelorin::engine
