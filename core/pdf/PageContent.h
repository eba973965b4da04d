#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one page paints, as the content collector records it in a single pass. Plain values that
// a reader can keep after the document is closed.
//
// Coordinates: every box is in the page's default user space, in PDF points: the coordinate
// system in which the page's /MediaBox is given, y upwards, before any `cm` of the content and
// without the page's /Rotate (reported apart, with the media and crop boxes, so that a reader
// can place boxes on the displayed page). Coordinates are finite: a value beyond 1e9 in size is
// clamped to +-1e9, an undefined one reads as 0.
//
// Operator ids: an operator is named by its content stream and its index in that stream (see
// OperatorRef). Operators are numbered 0, 1, 2, ... in the order qpdf's content parser meets
// them (ContentTokenizer), so that a repair made with qpdf finds the same operator again.
//
// Tables: text runs, paths, images and colour settings refer to colours, fonts and
// marked-content entries by index into the tables of the same PageContent; -1 means none.
namespace pelorin {

// One operator of a content stream.
struct OperatorRef {
    // Object number of the content stream: the page object for the page's own content (for a
    // /Contents array: the streams joined, numbered as one) or the form XObject's stream object.
    int stream = 0;
    int generation = 0; // generation number of that object
    // 0-based index of the operator in that stream; -1 when the stream could not be tokenized
    // (then it is listed in PageContent::unindexedStreams).
    std::int64_t index = -1;

    friend bool operator==(const OperatorRef&, const OperatorRef&) = default;
};

// An axis-aligned box in default user space; x0 <= x1 and y0 <= y1.
struct PageRect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    friend bool operator==(const PageRect&, const PageRect&) = default;
};

// The smallest box that holds both boxes.
inline PageRect unite(const PageRect& a, const PageRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// A colour as the interpreter applied it.
struct ContentColor {
    // Family of the colour space as PDF names it: "DeviceGray", "CalGray", "DeviceRGB", "CalRGB",
    // "DeviceCMYK", "Lab", "ICCBased", "Indexed", "Separation", "DeviceN" or "Pattern".
    std::string space;
    std::vector<double> components; // in that space, rounded to 4 decimals; none for a pattern
    std::string srgb;               // "#RRGGBB" (upper-case digits); empty for a pattern

    friend bool operator==(const ContentColor&, const ContentColor&) = default;
};

// A font as the text uses it.
struct ContentFont {
    std::string ref;          // "<obj> <gen>" of the font dictionary; empty when it is direct
    std::string name;         // the /BaseFont name (subset prefix included); empty when none
    std::string resourceName; // the key under /Font in the resources, without the slash
    // A bold face: the descriptor's /FontWeight is 600 or more or its ForceBold flag is set, or
    // the name says "Bold", "Black" or "Heavy" (in any case, as in "Arial,Bold" or
    // "Helvetica-Bold").
    bool bold = false;

    friend bool operator==(const ContentFont&, const ContentFont&) = default;
};

// One marked-content sequence (BDC or BMC). Entries form a tree through `parent`: the entry
// an item refers to is the innermost sequence around it, and its parent chain is the whole
// marked-content stack at that point.
struct MarkedContentEntry {
    std::string tag;                  // the tag name without the slash: "P", "Span", "Artifact"
    std::optional<std::int64_t> mcid; // the sequence's own /MCID
    std::optional<std::string> actualText; // its /ActualText, in UTF-8
    // The BDC or BMC. Its stream tells which MCIDs are meant: those of the page, or of the form
    // XObject (with its own /StructParents) when the stream is a form.
    OperatorRef op;
    int parent = -1;       // the enclosing entry
    int mcidOwner = -1;    // the innermost entry, this one or an enclosing one, that has an MCID
    bool artifact = false; // this or an enclosing sequence is tagged /Artifact
};

// One character as drawn.
struct TextGlyph {
    std::string text;       // Unicode text in UTF-8 as Poppler maps the code; empty when unmapped
    std::uint32_t code = 0; // the character code
    int codeBytes = 1;      // bytes of the code in the string
    // Box of the glyph: its advance (without character and word spacing) across, from the
    // font's descent to its ascent upwards, transformed by text matrix and CTM.
    PageRect box;
    int run = -1; // the run it belongs to
};

// The characters drawn by one execution of a text-showing operator (Tj, TJ, ' or ").
struct TextRun {
    OperatorRef op;
    // The operator of the page's own content that led to this one: `op` itself, or the Do that
    // drew the form XObject (outermost) in which `op` lies.
    OperatorRef pageOperator;
    OperatorRef textObject;     // the BT that opened the text object; index -1 when unknown
    std::size_t firstGlyph = 0; // index into PageContent::glyphs
    std::size_t glyphCount = 0;
    PageRect box; // union of its glyph boxes
    int font = -1;
    double fontSize = 0;     // size set by Tf
    double pageFontSize = 0; // height of one em on the page, after text matrix and CTM
    int renderMode = 0;      // Tr: 0 fill, 1 stroke, 2 fill and stroke, 3 invisible, 4-7 clip
    // The bounding box of the clipping path in force when the run began (at most the page's
    // box): a glyph outside it is clipped away and does not show.
    PageRect clip;
    int fill = -1;          // fill colour (index into colors)
    int stroke = -1;        // stroke colour
    int fillSetting = -1;   // the colour setting that set the fill colour; -1 for the initial
    int strokeSetting = -1; // colour (black) or one set by content without operator ids
    int markedContent = -1; // innermost marked-content entry around it
};

// One painted path (f, F, f*, S, s, B, B*, b, b*), or an area painted by `sh` or with a pattern.
struct PathPainting {
    OperatorRef op;
    OperatorRef pageOperator;
    bool filled = false;
    bool stroked = false;
    bool evenOdd = false;
    // Painted by `sh` (`shading`), or with a pattern colour (`pattern`, its colour then the
    // "Pattern" colour): `box` is then the clipped area that received paint, not the path, and
    // the shading or pattern cell itself is not interpreted.
    bool shading = false;
    bool pattern = false;
    bool straightLine = false; // the path is a single straight segment
    // The path is one axis-aligned rectangle (as `re` draws it), closed or not.
    bool rectangle = false;
    // Every closed subpath of the path is an axis-aligned box, its corners square or rounded:
    // a box or its border ring, as drawn around a note or a listing.
    bool roundedRectangle = false;
    // Bounding box of the path's points and control points; the stroke width is not added.
    PageRect box;
    int fill = -1;
    int stroke = -1;
    int fillSetting = -1;
    int strokeSetting = -1;
    int markedContent = -1;
};

// One drawn image: an image XObject (Do) or an inline image (BI ... EI).
struct ImagePainting {
    OperatorRef op; // the Do, or the BI of an inline image
    OperatorRef pageOperator;
    std::string ref; // "<obj> <gen>" of the image XObject; empty for an inline image
    bool inlineImage = false;
    bool stencilMask = false; // an image mask, painted in the fill colour
    int width = 0;            // in samples
    int height = 0;
    PageRect box;  // the unit square under the CTM
    int fill = -1; // fill colour, for a stencil mask
    int fillSetting = -1;
    int markedContent = -1;
};

// One execution of a colour-setting operator (g G rg RG k K sc SC scn SCN cs CS).
struct ColorSetting {
    OperatorRef op;
    OperatorRef pageOperator;
    std::string operatorName;     // "rg", "scn", ...
    std::vector<double> operands; // its numeric operands, as written
    std::string operandName;      // its name operand without the slash (cs, CS, pattern); or empty
    bool stroke = false;          // sets the stroking colour
    // The interpreter applied it; `color` is the resulting colour. False when the operator was
    // refused (wrong operands) or set a pattern.
    bool resolved = false;
    int color = -1;
};

struct PageContent {
    std::size_t pageIndex = 0; // 0-based
    int pageObject = 0;        // object number of the page: the stream id of its own content
    PageRect mediaBox;
    PageRect cropBox;
    int rotation = 0; // 0, 90, 180 or 270, clockwise as /Rotate

    std::vector<TextGlyph> glyphs;
    std::vector<TextRun> runs;
    std::vector<PathPainting> paths;
    std::vector<ImagePainting> images;
    std::vector<ColorSetting> colorSettings;
    std::vector<ContentColor> colors;
    std::vector<ContentFont> fonts;
    std::vector<MarkedContentEntry> markedContent;

    // Content streams interpreted without operator ids (qpdf could not decode or tokenize them):
    // their items carry index -1 and their marked content is not followed.
    std::vector<int> unindexedStreams;
    // Each operator that drew a form XObject of `unindexedStreams`, once: a Do in the stream that
    // holds it (index -1 when that stream is itself without operator ids).
    std::vector<OperatorRef> unindexedDraws;
    // Content streams that qpdf tokenized only by recovering from syntax errors (an unterminated
    // string or dictionary, a stray delimiter): their operators carry the ids qpdf gives them,
    // but the content is damaged and may not draw as its author meant.
    std::vector<int> damagedStreams;
    // A limit was reached (ContentLimits): some content of this page is missing.
    bool truncated = false;
};

} // namespace pelorin
