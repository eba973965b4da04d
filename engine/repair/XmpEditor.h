#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace pelorin::engine {

// Changes the properties a repair writes into a document's XMP metadata packet and keeps every
// other property as it was. The packet is read as XML without loading external entities or DTDs;
// one that is no well-formed XML (or has a document type declaration) is replaced by a new,
// empty packet. Texts are written as XML text, so markup characters are escaped.
class XmpEditor {
public:
    static constexpr std::size_t maximumPacketBytes = 16 * 1024 * 1024;

    explicit XmpEditor(std::string_view packet);
    ~XmpEditor();
    XmpEditor(const XmpEditor&) = delete;
    XmpEditor& operator=(const XmpEditor&) = delete;

    bool hasTitle() const;

    // dc:title as one x-default language alternative, replacing any earlier title.
    void setTitle(const std::string& title);

    // pdfuaid:part, and pdfuaid:rev 2024 for part 2, replacing any earlier identification.
    void setPdfuaPart(std::int64_t part);

    // The packet as UTF-8 XML.
    std::string text() const;

private:
    struct Document;
    std::unique_ptr<Document> document_;
};

} // namespace pelorin::engine
