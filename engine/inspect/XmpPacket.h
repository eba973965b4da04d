#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin::engine {

// What the inspection reads from a document's XMP metadata packet.
struct XmpPacket {
    std::optional<std::string> title;           // dc:title: the x-default entry, else the first
    std::optional<std::string> pdfaPart;        // pdfaid:part, as written
    std::optional<std::string> pdfaConformance; // pdfaid:conformance, as written

    // Reads the packet as XML without loading external entities or DTDs and without expanding
    // entities. A packet that is no well-formed XML reads as empty.
    static XmpPacket parse(std::string_view packet);
};

} // namespace pelorin::engine
