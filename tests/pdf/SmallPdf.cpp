/*
 * Assembles PDF documents in memory from snippets of PDF syntax, with one QPDF document that the
 * helpers share. Objects, streams and fonts are registered in that document, pages link them
 * together, and a single private writer turns the result into bytes, plain or encrypted. The empty
 * document has to exist before the constructor makes the shared font in it.
 */
#include "tests/pdf/SmallPdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

namespace pelorin::test {

SmallPdf::SmallPdf() {
    qpdf_.emptyPDF();
    helvetica_ = font();
}

QPDFObjectHandle SmallPdf::object(const std::string& syntax) {
    return qpdf_.makeIndirectObject(QPDFObjectHandle::parse(&qpdf_, syntax));
}

QPDFObjectHandle SmallPdf::stream(const std::string& content, const std::string& dictionary) {
    auto made = qpdf_.newStream(content);
    auto entries = QPDFObjectHandle::parse(&qpdf_, dictionary);
    // An entry given here replaces one of the same name in the new stream's dictionary.
    for (const auto& key : entries.getKeys()) {
        made.getDict().replaceKey(key, entries.getKey(key));
    }
    return made;
}

QPDFObjectHandle SmallPdf::font(const std::string& baseFont) {
    return object("<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont +
                  " /Encoding /WinAnsiEncoding >>");
}

QPDFObjectHandle SmallPdf::form(const std::string& content, QPDFObjectHandle resources) {
    auto made = stream(content, "<< /Type /XObject /Subtype /Form /BBox [0 0 1000 1000] >>");
    made.getDict().replaceKey("/Resources", resources);
    return made;
}

QPDFObjectHandle SmallPdf::resources() {
    // Each call returns a fresh dictionary, so a caller can add keys such as /XObject for one page
    // without changing another. The font inside is the same indirect object each time.
    auto made = QPDFObjectHandle::parse(&qpdf_, "<< /Font << >> >>");
    made.getKey("/Font").replaceKey("/F1", helvetica_);
    return made;
}

QPDFObjectHandle SmallPdf::addPage(const std::vector<std::string>& contents,
                                   QPDFObjectHandle resources, const std::string& pageDictionary) {
    auto page = object(pageDictionary);
    // /Type and /Resources are set after parsing, so they win over the same keys in
    // `pageDictionary`, while its /MediaBox is kept.
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    if (!page.hasKey("/MediaBox")) {
        page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 612 792]"));
    }
    page.replaceKey("/Resources", resources);
    // An empty `contents` takes the other branch and gives an empty array.
    if (contents.size() == 1) {
        page.replaceKey("/Contents", stream(contents.front()));
    } else {
        auto array = QPDFObjectHandle::newArray();
        for (const auto& part : contents) {
            array.appendItem(stream(part));
        }
        page.replaceKey("/Contents", array);
    }
    // False appends the page at the end, so page order is call order.
    qpdf_.addPage(page, false);
    return page;
}

SharedBytes SmallPdf::bytes() {
    return write(false, {});
}

SharedBytes SmallPdf::encryptedBytes(const std::string& userPassword) {
    return write(true, userPassword);
}

SharedBytes SmallPdf::write(bool encrypted, const std::string& userPassword) {
    QPDFWriter writer(qpdf_);
    writer.setOutputMemory();
    // The writer's default level would decode filters such as ASCIIHex and store that data as
    // Flate instead.
    writer.setDecodeLevel(qpdf_dl_none);
    if (!encrypted) {
        // The ID is derived from the written content rather than from the time, so equal documents
        // give equal bytes.
        writer.setDeterministicID(true);
    } else {
        writer.setStaticID(true); // qpdf cannot derive an ID from encrypted output
        writer.setR6EncryptionParameters(userPassword.c_str(), "owner", true, true, true, true,
                                         true, true, qpdf_r3p_full, true);
    }
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return SharedBytes(ByteView(buffer->getBuffer(), buffer->getSize()));
}

} // namespace pelorin::test
