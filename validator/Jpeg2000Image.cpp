#include "validator/Jpeg2000Image.h"

#include "validator/PdfObjects.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>

#include <algorithm>

namespace pelorin::validator {

namespace {

// The header boxes of JPEG 2000 data come before its codestream; this much of the data is kept,
// so that a stream that inflates to gigabytes costs no memory.
constexpr std::size_t maximumHeaderBytes = 1 << 20;

// Keeps the first maximumHeaderBytes bytes of what it is given.
class HeaderBytes : public Pipeline {
public:
    HeaderBytes() : Pipeline("JPEG 2000 header", nullptr) {}

    void write(unsigned char const* data, size_t length) override {
        std::size_t kept = std::min(length, maximumHeaderBytes - bytes.size());
        bytes.append(reinterpret_cast<const char*>(data), kept);
    }
    void finish() override {}

    std::string bytes;
};

// The entries of a /Filter or /DecodeParms value: the items of an array, else the value itself.
std::vector<QPDFObjectHandle> items(QPDFObjectHandle value) {
    return value.isArray() ? value.getArrayAsVector() : std::vector<QPDFObjectHandle>{value};
}

// The first `count` entries as one direct array, for a document of their own.
QPDFObjectHandle directCopy(std::vector<QPDFObjectHandle> entries, std::size_t count) {
    entries.resize(count, QPDFObjectHandle::newNull());
    QPDFObjectHandle copy = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle& entry : entries) {
        copy.appendItem(QPDFObjectHandle::parse(entry.unparseResolved()));
    }
    return copy;
}

// The start of the image's data with every filter before the last undone: the JPEG 2000 data.
std::string jpegData(QPDFObjectHandle image, std::size_t filterCount) {
    HeaderBytes header;
    try {
        if (filterCount == 1) {
            image.pipeStreamData(&header, 0, qpdf_dl_none, true);
            return header.bytes;
        }
        // The earlier filters are undone on a copy in a document of its own, so the checked
        // document stays as it was read; what a damaged filter lets through is still read.
        std::shared_ptr<Buffer> raw = image.getRawStreamData();
        QPDF scratch;
        scratch.emptyPDF();
        QPDFObjectHandle copy = QPDFObjectHandle::newStream(&scratch);
        copy.replaceStreamData(
            std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()),
            directCopy(items(PdfObjects::get(image, "/Filter")), filterCount - 1),
            directCopy(items(PdfObjects::get(image, "/DecodeParms")), filterCount - 1));
        copy.pipeStreamData(&header, 0, qpdf_dl_all, true);
    } catch (const std::exception&) {
    }
    return header.bytes;
}

} // namespace

std::vector<Jpeg2000Image> Jpeg2000Image::find(const ContentFacts& content) {
    std::vector<Jpeg2000Image> found;
    for (const auto& [id, xobject] : content.xobjects) {
        std::vector<QPDFObjectHandle> filters = items(PdfObjects::get(xobject.object, "/Filter"));
        if (PdfObjects::nameAt(xobject.object, "/Subtype") != "Image" || filters.empty() ||
            PdfObjects::name(filters.back()) != "JPXDecode") {
            continue;
        }
        found.push_back({xobject, Jpeg2000Header::read(jpegData(xobject.object, filters.size()))});
    }
    return found;
}

} // namespace pelorin::validator
