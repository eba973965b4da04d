#pragma once

#include "core/model/PDFContentItem.h"

#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// Where a block of body text drawn as one piece holds several paragraphs.
//
// A producer that draws each paragraph, or each line of a listing, with no more space after it
// than between its lines leaves one block of text that is several paragraphs. Wrapped lines fill
// their measure: a line ends where its next word would not fit. So a line that ends short of the
// block's right edge by more than the width of the next line's first word, and an em more, was
// ended on purpose (the end of a paragraph, a line of preformatted text, a line break), and a new
// paragraph starts after it. The first word is measured on the page: the runs that touch one
// another up to the first space, as a word drawn glyph by glyph or kerned into pieces is still one
// word. A line that stands centred (as far in from the left edge as from the right, by more than
// an em) is no line that ended short.
//
// Lines of a listing, set wholly in a fixed-pitch face apart from the body text's, are each
// a paragraph of their own, as preformatted text keeps its line ends whatever their length.
struct ParagraphBreaks {
    // The runs of one text block (or of part of one, in reading order), grouped into its
    // paragraphs in order; one group when nothing parts them. `fixedPitch`: the ids of the runs
    // set wholly in a listing's fixed-pitch face.
    static std::vector<std::vector<const PDFContentItem*>>
    split(const std::vector<const PDFContentItem*>& runs, const std::set<std::string>& fixedPitch);
};

} // namespace pelorin::engine
