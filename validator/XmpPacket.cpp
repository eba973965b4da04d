#include "validator/XmpPacket.h"

#include "core/base/Text.h"
#include "core/xml/UntrustedXml.h"
#include "validator/PdfObjects.h"

#include <cstdint>
#include <string_view>

namespace pelorin::validator {

namespace {

// The data of a packet written in UTF-32 (XMP Specification, 7.3.2), transcoded to UTF-8 for
// libxml2, which reads UTF-8 and UTF-16 by itself but not UTF-32 without a declaration; other
// data as it is. A code point outside Unicode leaves the data as it is, so that it fails to
// parse.
std::string withoutUtf32(const std::string& data) {
    using namespace std::string_view_literals;
    const bool bigEndian =
        data.starts_with("\x00\x00\xFE\xFF"sv) || data.starts_with("\x00\x00\x00<"sv);
    const bool littleEndian =
        data.starts_with("\xFF\xFE\x00\x00"sv) || data.starts_with("<\x00\x00\x00"sv);
    if ((!bigEndian && !littleEndian) || data.size() % 4 != 0) {
        return data;
    }
    std::string utf8;
    for (std::size_t at = 0; at < data.size(); at += 4) {
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(data[at + (bigEndian ? i : 3 - i)]);
            code = code << 8 | byte;
        }
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return data;
        }
        if (code == 0xFEFF && at == 0) {
            continue; // the byte order mark
        }
        Text::appendUtf8(utf8, static_cast<char32_t>(code));
    }
    return utf8;
}

} // namespace

XmpPacket XmpPacket::parse(const std::string& data) {
    XmpPacket packet;
    packet.data = data;
    const XmlDocument document = parseUntrustedXml(withoutUtf32(data), "metadata.xml");
    packet.wellFormed = document != nullptr;
    packet.tree = XmpTree::read(document.get());
    packet.extensions = XmpExtensionSchemas::read(document.get());
    packet.documentInfo = XmpDocumentInfo::read(document.get());
    return packet;
}

std::vector<XmpPacket> XmpPacket::readAll(const ObjectGraph& objects, QPDFObjectHandle catalog) {
    QPDFObjectHandle main = PdfObjects::get(catalog, "/Metadata");
    std::vector<XmpPacket> packets;
    for (const FoundObject& found : objects.metadataStreams) {
        std::optional<std::string> data = PdfObjects::streamData(found.object);
        XmpPacket packet = data ? parse(*data) : XmpPacket{};
        packet.context = found.context;
        packet.isCatalogMetadata =
            main.isStream() && main.getObjGen() == QPDFObjectHandle(found.object).getObjGen();
        packets.push_back(std::move(packet));
    }
    return packets;
}

} // namespace pelorin::validator
