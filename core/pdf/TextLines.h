#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin {

// The part of a line that one text run (one execution of a text-showing operator) drew.
struct TextSegment {
    std::size_t run = 0;   // index into PageContent::runs
    std::size_t begin = 0; // its bytes of the line's text: [begin, end)
    std::size_t end = 0;
    PageRect box;
};

// The part of a line's text that one glyph drew (or, for a marked-content sequence with
// /ActualText, that its glyphs drew together), with its box. A space put between words has none.
struct TextCharacter {
    std::size_t begin = 0; // its bytes of the line's text: [begin, end)
    std::size_t end = 0;
    PageRect box;
};

// One line of text as drawn: glyphs that follow one another along a baseline.
struct TextLine {
    std::string text;
    PageRect box;
    double fontSize = 0; // the largest size on the page (one em) of its glyphs
    std::vector<TextSegment> segments;
    std::vector<TextCharacter> characters; // in the order of the text
};

// Joins glyphs, given in the order they were drawn, into lines and words.
//
// A glyph continues the current line when it belongs to the same run, or when it stands on the
// same baseline (the boxes overlap vertically by half the smaller height) at most `maxGap` ems
// after the previous glyph (by default 3: a wider gap parts table cells and columns) and no more
// than one em before its end. A space is put between two
// glyphs that lie more than 0.15 em apart when neither side is white space already, since many
// PDFs place words apart without drawing a space. A glyph inside a marked-content sequence with
// /ActualText contributes that text once, in place of the glyphs of the sequence.
class TextLines {
public:
    explicit TextLines(const PageContent& page, double maxGap = 3);

    // Adds a glyph of the page; one outside its tables is passed over.
    void add(std::size_t glyph);

    // The lines so far; adding starts anew afterwards.
    std::vector<TextLine> take();

private:
    bool continuesLine(const TextGlyph& previous, const TextGlyph& next, double em) const;
    void append(const TextGlyph& glyph);
    double emOf(const TextGlyph& glyph) const;
    int actualTextEntry(const TextGlyph& glyph) const;

    const PageContent& page_;
    double maxGap_;
    std::vector<int> actualText_; // per marked-content entry: the outermost one with /ActualText
    std::vector<TextLine> lines_;
    const TextGlyph* last_ = nullptr;
    int lastActualText_ = -1;
};

// The text of several lines read as one: each line trimmed, joined by single spaces, empty
// lines left out.
std::string joinLines(const std::vector<TextLine>& lines);

} // namespace pelorin
