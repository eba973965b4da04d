#pragma once

#include "validator/ContentFacts.h"
#include "validator/Jpeg2000Header.h"

#include <optional>
#include <vector>

namespace pelorin::validator {

// An image XObject whose data is JPEG 2000 (its last filter is JPXDecode), with the header of
// that data: nothing when the data cannot be read or is not JPEG 2000.
struct Jpeg2000Image {
    FoundObject image;
    std::optional<Jpeg2000Header> header;

    // The JPEG 2000 images among the XObjects content paints. Reads the data of those images
    // only, undoing the filters before JPXDecode when there are any.
    static std::vector<Jpeg2000Image> find(const ContentFacts& content);
};

} // namespace pelorin::validator
