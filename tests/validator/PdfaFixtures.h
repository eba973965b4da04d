#pragma once

#include "tests/support/PdfFixture.h"
#include "tests/validator/ValidatorTesting.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <functional>
#include <set>
#include <string>

// Variants of the PDF/A-2B claim fixture for the PDF/A rule tests: each adds one object or
// content operator to the first page.
namespace pelorin::validator::PdfaFixtures {

// Adds `content` at the end of the page's content.
inline void appendContent(QPDF& pdf, QPDFObjectHandle page, const std::string& content) {
    QPDFPageObjectHelper(page).addPageContents(
        pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, content)), false);
}

// The claim fixture whose first page has the resource `make` makes as /R0 under `category`,
// and, when `group` is given, those group attributes; with `content`, the page's content ends
// with it.
inline Bytes withPageResource(const std::string& category,
                              const std::function<QPDFObjectHandle(QPDF&)>& make,
                              const std::string& group = {}, const std::string& content = {}) {
    return test::PdfFixture::edited(test::PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle resources = page.getKey("/Resources");
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            page.replaceKey("/Resources", resources);
        }
        resources.replaceKey(category, QPDFObjectHandle::newDictionary({{"/R0", make(pdf)}}));
        if (!group.empty()) {
            page.replaceKey("/Group", QPDFObjectHandle::parse(group));
        }
        if (!content.empty()) {
            appendContent(pdf, page, content);
        }
    });
}

// The claim fixture whose first page's content ends with `content`.
inline Bytes withContent(const std::string& content) {
    return test::PdfFixture::edited(test::PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        appendContent(pdf, pdf.getAllPages()[0], content);
    });
}

// The claim fixture with `key` of its catalog set to `value` (PDF syntax).
inline Bytes withCatalogEntry(const std::string& key, const std::string& value) {
    return test::PdfFixture::edited(test::PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        pdf.getRoot().replaceKey(key, pdf.makeIndirectObject(QPDFObjectHandle::parse(value)));
    });
}

// The claim fixture with its first page's annotations set to `annotation`, given an empty
// appearance stream unless `appearance` is false.
inline Bytes withAnnotation(const std::string& text, bool appearance = true) {
    return test::PdfFixture::edited(test::PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        QPDFObjectHandle annotation = QPDFObjectHandle::parse(text);
        if (appearance) {
            QPDFObjectHandle normal = QPDFObjectHandle::newStream(&pdf, "");
            normal.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 9 9]"));
            annotation.replaceKey("/AP", QPDFObjectHandle::newDictionary({{"/N", normal}}));
        }
        QPDFObjectHandle page = pdf.getAllPages()[0];
        page.replaceKey("/Annots",
                        QPDFObjectHandle::newArray({pdf.makeIndirectObject(annotation)}));
    });
}

// The PDF written linearized (ISO 32000-1, Annex F), with an EOL marker before each endstream
// keyword and an identifier that does not depend on the time; with object streams, its
// cross-reference sections are streams, else tables.
inline Bytes linearized(const Bytes& bytes, qpdf_object_stream_e objectStreams = qpdf_o_disable) {
    QPDF pdf;
    pdf.processMemoryFile("fixture.pdf", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setLinearization(true);
    writer.setObjectStreamMode(objectStreams);
    writer.setNewlineBeforeEndstream(true);
    writer.setDeterministicID(true);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

// The bytes with the first hexadecimal digit of the first /ID changed, every offset kept: in a
// linearized file, that of the first-page trailer.
inline Bytes withFirstIdentifierChanged(Bytes bytes) {
    const std::size_t at = std::string(bytes.begin(), bytes.end()).find("/ID [<") + 6;
    bytes.at(at) = bytes.at(at) == '0' ? '1' : '0';
    return bytes;
}

// A variant of the claim fixture and the one rule of `flavour` it fails besides the unchanged
// fixture's.
struct RuleCase {
    const char* change;
    std::function<Bytes()> bytes;
    std::string flavour;
    std::string rule;
};

// The rules of `flavour` that `bytes` fails and the unchanged fixture (by default the claim
// fixture) passes.
inline std::set<std::string> addedFailures(const Bytes& bytes, const std::string& flavour,
                                           const Bytes& unchanged = test::PdfFixture::pdfaClaim()) {
    const std::set<std::string> baseline = failedRules(validated(unchanged, flavour));
    std::set<std::string> added;
    for (const std::string& rule : failedRules(validated(bytes, flavour))) {
        if (baseline.count(rule) == 0) {
            added.insert(rule);
        }
    }
    return added;
}

} // namespace pelorin::validator::PdfaFixtures
