#pragma once

#include "core/model/PDFMark.h"
#include "core/model/PDFNode.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pelorin::engine {

// The short display text of each tag (`PDFNode::label`), taken from what the tag shows: its
// replacement text when it has one; else the text of its own text marks; else the text of its
// first other mark that has one (a link's description, a form field's label); else the labels of
// its children, joined; else its alternative text. White space is collapsed and the label cut to
// `maximumCharacters` user-perceived characters.
struct NodeLabels {
    static constexpr std::size_t maximumCharacters = 80;

    // `marks` is the marked-content section by tag id, or null when it was not produced.
    static void fill(std::vector<PDFNode>& nodes,
                     const std::map<std::string, std::vector<PDFMark>>* marks);
};

} // namespace pelorin::engine
