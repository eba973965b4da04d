#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin::validator {

// The header facts of JPEG 2000 image data that the PDF/A image rules judge, read from the boxes
// of a JP2/JPX file (ISO 15444-1, Annex I; ISO 15444-2, Annex M) or from the SIZ marker segment
// of a bare codestream (ISO 15444-1, A.5.1). Only the headers are read, never the image, and every
// read is bounded by the data: damaged data gives nothing, never a read past its end.
struct Jpeg2000Header {
    // One colour specification box ('colr').
    struct ColourSpecification {
        int method = 0;        // METH: 1 enumerated, 2 restricted ICC, 3 any ICC, ...
        int approximation = 0; // APPROX: 1 is the best colour fidelity
        std::optional<std::uint32_t> enumeratedSpace; // EnumCS, when METH is 1
    };

    static constexpr std::size_t maximumBoxes = 4096;

    int channels = 0; // NC of the image header box ('ihdr'), Csiz of a bare codestream
    // The bit depth of every channel (1 to 128); nothing when the channels differ (BPC 255 in
    // the image header box).
    std::optional<int> bitDepth;
    bool bitsPerComponentBox = false; // a 'bpcc' box is present
    std::vector<ColourSpecification> colourSpecifications;

    // The colour specification a reader uses: the only one, else the first with the best colour
    // fidelity, else the first; nullptr when there is none.
    const ColourSpecification* usedSpecification() const;

    // The header of the JPEG 2000 data `data`; nothing when it is neither a JP2 family file with
    // an image header box nor a codestream with a SIZ marker segment.
    static std::optional<Jpeg2000Header> read(std::string_view data);
};

} // namespace pelorin::validator
