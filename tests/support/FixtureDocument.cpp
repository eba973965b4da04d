#include "tests/support/FixtureDocument.h"

#include "tests/support/ContentStream.h"
#include "tests/support/XmpMetadata.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <qpdf/RandomDataProvider.hh>

namespace pelorin::test {
namespace {

// Encryption keys, salts and initialisation vectors normally come from a secure random source;
// fixtures need the same bytes on every run, so encrypted files are written with this
// predictable sequence (xorshift64 from a fixed seed). Never use it outside tests.
class PredictableRandom final : public RandomDataProvider {
public:
    void provideRandomData(unsigned char* data, size_t length) override {
        for (size_t i = 0; i < length; ++i) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 7;
            state_ ^= state_ << 17;
            data[i] = static_cast<unsigned char>(state_ >> 56);
        }
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15u;
};

// Installs a fresh PredictableRandom as qpdf's (process-wide) random source for one write.
class PredictableRandomScope {
public:
    PredictableRandomScope() { QUtil::setRandomDataProvider(&random_); }
    ~PredictableRandomScope() { QUtil::setRandomDataProvider(nullptr); }
    PredictableRandomScope(const PredictableRandomScope&) = delete;
    PredictableRandomScope& operator=(const PredictableRandomScope&) = delete;

private:
    PredictableRandom random_;
};

void encrypt(QPDFWriter& writer, const FixtureDocument::Encryption& encryption) {
    // The /ID is an input to encryption, so it cannot be derived from the output; it is made
    // when the encryption parameters are set, so it must be static before that.
    writer.setStaticID(true);
    writer.setStaticAesIV(true);
    writer.setR6EncryptionParameters(encryption.userPassword.c_str(),
                                     encryption.ownerPassword.c_str(),
                                     /*allow_accessibility=*/true, /*allow_extract=*/false,
                                     /*allow_assemble=*/false, /*allow_annotate_and_form=*/false,
                                     /*allow_form_filling=*/false, /*allow_modify_other=*/false,
                                     qpdf_r3p_full, /*encrypt_metadata_aes=*/true);
}

} // namespace

FixtureDocument::FixtureDocument() {
    qpdf_.emptyPDF();
    helvetica_ = addFont("Helvetica");
}

QPDFObjectHandle FixtureDocument::parse(const std::string& syntax) {
    return QPDFObjectHandle::parse(&qpdf_, syntax);
}

QPDFObjectHandle FixtureDocument::add(const std::string& syntax) {
    return qpdf_.makeIndirectObject(parse(syntax));
}

QPDFObjectHandle FixtureDocument::addStream(const std::string& data,
                                            const std::string& dictionary) {
    QPDFObjectHandle stream = qpdf_.newStream(data);
    for (const auto& [key, value] : parse(dictionary).ditems()) {
        stream.getDict().replaceKey(key, value);
    }
    return stream;
}

QPDFObjectHandle FixtureDocument::addFont(const std::string& baseFont) {
    return add("<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont +
               " /Encoding /WinAnsiEncoding >>");
}

QPDFObjectHandle FixtureDocument::addForm(const std::string& content, QPDFObjectHandle resources) {
    QPDFObjectHandle form =
        addStream(content, "<< /Type /XObject /Subtype /Form /BBox [0 0 1000 1000] >>");
    form.getDict().replaceKey("/Resources", resources);
    return form;
}

QPDFObjectHandle FixtureDocument::resources() {
    return parse("<< /Font << /F1 " + ref(helvetica_) + " >> >>");
}

QPDFObjectHandle FixtureDocument::addPage(const Rectangle& mediaBox) {
    QPDFObjectHandle page = add("<< /Type /Page >>");
    page.replaceKey("/Resources", resources());
    page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(mediaBox));
    QPDFPageDocumentHelper(qpdf_).addPage(QPDFPageObjectHelper(page), false);
    return page;
}

QPDFObjectHandle FixtureDocument::addPage(const std::vector<std::string>& contents,
                                          QPDFObjectHandle resources,
                                          const std::string& pageDictionary) {
    QPDFObjectHandle page = addPage();
    page.replaceKey("/Resources", resources);
    for (const auto& [key, value] : parse(pageDictionary).ditems()) {
        page.replaceKey(key, value);
    }
    if (contents.size() == 1) {
        page.replaceKey("/Contents", addStream(contents.front()));
        return page;
    }
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (const auto& part : contents) {
        array.appendItem(addStream(part));
    }
    page.replaceKey("/Contents", array);
    return page;
}

QPDFObjectHandle FixtureDocument::addPage(const ContentStream& content, const Rectangle& mediaBox) {
    QPDFObjectHandle page = addPage(mediaBox);
    setContents(page, content);
    return page;
}

void FixtureDocument::setContents(QPDFObjectHandle page, const ContentStream& content) {
    page.replaceKey("/Contents", qpdf_.newStream(content.str()));
}

void FixtureDocument::setMetadata(const XmpMetadata& metadata) {
    QPDFObjectHandle info = add("<< >>");
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(metadata.title));
    qpdf_.getTrailer().replaceKey("/Info", info);
    catalog().replaceKey("/Metadata",
                         addStream(metadata.packet(), "<< /Type /Metadata /Subtype /XML >>"));
}

Bytes FixtureDocument::bytes(const WriteOptions& options) {
    std::optional<PredictableRandomScope> predictable;
    QPDFWriter writer(qpdf_);
    writer.setOutputMemory();
    writer.setMinimumPDFVersion(options.pdfVersion);
    // Unfiltered streams keep fixtures quick to build (500 pages in well under a second) and
    // their bytes readable when a test fails.
    writer.setCompressStreams(false);
    // PDF/A wants an EOL marker before each endstream keyword; qpdf adds none by itself.
    writer.setNewlineBeforeEndstream(true);
    if (options.encryption) {
        predictable.emplace();
        encrypt(writer, *options.encryption);
    } else {
        writer.setDeterministicID(true);
    }
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return {buffer->getBuffer(), buffer->getBuffer() + buffer->getSize()};
}

std::string ref(QPDFObjectHandle object) {
    return object.unparse();
}

} // namespace pelorin::test
