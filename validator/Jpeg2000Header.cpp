#include "validator/Jpeg2000Header.h"

namespace pelorin::validator {

namespace {

// The unsigned big-endian integer of `size` bytes at `offset`; nothing past the end.
std::optional<std::uint64_t> bigEndian(std::string_view data, std::size_t offset,
                                       std::size_t size) {
    if (offset > data.size() || data.size() - offset < size) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < size; ++index) {
        value = (value << 8) | static_cast<unsigned char>(data[offset + index]);
    }
    return value;
}

struct Box {
    std::string_view type;
    std::string_view content;
};

// The boxes of `data` in order (ISO 15444-1, I.4): a length of 0 runs to the end, a length of 1
// is followed by an 8-byte length. Stops at the first box that does not fit.
std::vector<Box> boxes(std::string_view data) {
    std::vector<Box> found;
    std::size_t offset = 0;
    while (found.size() < Jpeg2000Header::maximumBoxes) {
        std::optional<std::uint64_t> length = bigEndian(data, offset, 4);
        if (!length || data.size() - offset < 8) {
            break;
        }
        std::size_t header = 8;
        if (*length == 1) {
            length = bigEndian(data, offset + 8, 8);
            header = 16;
        } else if (*length == 0) {
            length = data.size() - offset;
        }
        if (!length || *length < header || *length > data.size() - offset) {
            break;
        }
        found.push_back({data.substr(offset + 4, 4),
                         data.substr(offset + header, static_cast<std::size_t>(*length) - header)});
        offset += static_cast<std::size_t>(*length);
    }
    return found;
}

// The bit depth of a BPC or Ssiz byte: the low seven bits are the depth less one, the high bit
// the sign.
int depthOf(std::uint64_t bits) {
    return static_cast<int>(bits & 0x7F) + 1;
}

// The header boxes of a JP2 family file: the image header first, then the rest in order.
std::optional<Jpeg2000Header> readHeaderBox(std::string_view content) {
    std::vector<Box> inner = boxes(content);
    std::optional<std::uint64_t> channels =
        inner.empty() || inner[0].type != "ihdr" ? std::nullopt : bigEndian(inner[0].content, 8, 2);
    std::optional<std::uint64_t> bits =
        channels ? bigEndian(inner[0].content, 10, 1) : std::nullopt;
    if (!bits) {
        return std::nullopt;
    }
    Jpeg2000Header header;
    header.channels = static_cast<int>(*channels);
    header.bitDepth = *bits == 0xFF ? std::nullopt : std::optional<int>(depthOf(*bits));
    for (const Box& box : inner) {
        header.bitsPerComponentBox = header.bitsPerComponentBox || box.type == "bpcc";
        std::optional<std::uint64_t> method = bigEndian(box.content, 0, 1);
        std::optional<std::uint64_t> approximation = bigEndian(box.content, 2, 1);
        if (box.type != "colr" || !method || !approximation) {
            continue;
        }
        std::optional<std::uint64_t> space = bigEndian(box.content, 3, 4);
        header.colourSpecifications.push_back(
            {static_cast<int>(*method), static_cast<int>(*approximation),
             *method == 1 && space
                 ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*space))
                 : std::nullopt});
    }
    return header;
}

// A bare codestream: SOC, then the SIZ marker segment with Csiz at offset 40 and one Ssiz per
// component from offset 42, each three bytes apart.
std::optional<Jpeg2000Header> readCodestream(std::string_view data) {
    std::optional<std::uint64_t> components = bigEndian(data, 40, 2);
    if (!components || *components == 0) {
        return std::nullopt;
    }
    Jpeg2000Header header;
    header.channels = static_cast<int>(*components);
    for (std::size_t index = 0; index < *components; ++index) {
        std::optional<std::uint64_t> bits = bigEndian(data, 42 + 3 * index, 1);
        if (!bits) {
            return std::nullopt;
        }
        if (index == 0) {
            header.bitDepth = depthOf(*bits);
        } else if (header.bitDepth != depthOf(*bits)) {
            header.bitDepth.reset();
        }
    }
    return header;
}

} // namespace

const Jpeg2000Header::ColourSpecification* Jpeg2000Header::usedSpecification() const {
    if (colourSpecifications.empty()) {
        return nullptr;
    }
    for (const ColourSpecification& specification : colourSpecifications) {
        if (colourSpecifications.size() > 1 && specification.approximation == 1) {
            return &specification;
        }
    }
    return &colourSpecifications.front();
}

std::optional<Jpeg2000Header> Jpeg2000Header::read(std::string_view data) {
    if (data.substr(0, 4) == std::string_view("\xFF\x4F\xFF\x51", 4)) {
        return readCodestream(data);
    }
    for (const Box& box : boxes(data)) {
        if (box.type == "jp2h") {
            return readHeaderBox(box.content);
        }
    }
    return std::nullopt;
}

} // namespace pelorin::validator
