#pragma once

#include "core/pdf/PageContent.h"
#include "engine/inspect/FontWeight.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class QPDF;

namespace pelorin::engine {

// The faces a document's text is drawn in, each with its weight evidence (FontWeight) and the
// amount of text it draws. The face that draws the most text is the body face, against which
// each face is judged bold or not, so a bold face is told by what sets it apart in this
// document, not by one fixed figure.
class TextFaces {
public:
    // `pdf`: the document whose font descriptors give the evidence; without it the fonts' names
    // alone do.
    explicit TextFaces(QPDF* pdf) : pdf_(pdf) {}

    // The face of `run` on the page of `content`, counting `characters` of text drawn in it. A
    // run without a font has a face of its own that is never bold.
    std::size_t faceOf(const PageContent& content, const TextRun& run, std::size_t characters);

    // Whether each face, by index, reads as bold beside the body face.
    std::vector<bool> bold() const;
    // Whether each face, by index, is a fixed-pitch face set apart from a body face that is not
    // one: the face of code and listings. Fixed pitch is the descriptor's FixedPitch flag or a
    // name of the fixed-pitch families ("Courier", "...Mono...", TeX's "cmtt", "Typewriter",
    // "Consolas"); where the body text is itself set in a fixed-pitch face, no face is.
    std::vector<bool> fixedPitch() const;

private:
    QPDF* pdf_;
    std::map<std::string, std::size_t> index_;
    std::vector<FontWeight::Evidence> evidence_;
    std::vector<std::size_t> characters_;
    std::vector<bool> fixed_; // by face: a fixed-pitch face
};

} // namespace pelorin::engine
