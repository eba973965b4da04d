// The PDF/A signature rules on the PDF/A-2B claim fixture signed with a self-made certificate:
// each row changes the signature and must fail exactly its rule on top of what the unchanged
// fixture fails there.

#include "tests/validator/PdfaFixtures.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace pelorin::validator {
namespace {

using namespace PdfaFixtures;

// A self-signed certificate and its P-256 key.
struct Signer {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{
        EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), &X509_free};

    Signer() {
        ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_set_pubkey(certificate.get(), key.get());
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Garden club"), -1, -1,
                                   0);
        X509_set_issuer_name(certificate.get(), name);
        X509_sign(certificate.get(), key.get(), EVP_sha256());
    }
};

// A detached PKCS#7 signature of some bytes by `signers` signers (the same one), carrying the
// certificate unless `withoutCertificate`.
std::string signedData(int signers, bool withoutCertificate = false) {
    static const Signer signer;
    const int flags =
        PKCS7_DETACHED | PKCS7_BINARY | PKCS7_PARTIAL | (withoutCertificate ? PKCS7_NOCERTS : 0);
    std::unique_ptr<PKCS7, decltype(&PKCS7_free)> object(
        PKCS7_sign(nullptr, nullptr, nullptr, nullptr, flags), &PKCS7_free);
    for (int index = 0; index < signers; ++index) {
        PKCS7_sign_add_signer(object.get(), signer.certificate.get(), signer.key.get(),
                              EVP_sha256(), flags);
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> data(BIO_new_mem_buf("signed bytes", -1), &BIO_free);
    PKCS7_final(object.get(), data.get(), flags);
    unsigned char* der = nullptr;
    int length = i2d_PKCS7(object.get(), &der);
    std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return bytes + std::string(64, '\0');
}

constexpr std::string_view rangePlaceholder = "0 1111111111 2222222222 3333333333";

// The written file with the placeholder byte range replaced by the one of its signature's
// /Contents, or by `range` when given.
Bytes withByteRange(Bytes bytes, const std::string& range) {
    std::string text(bytes.begin(), bytes.end());
    std::size_t placeholder = text.find(rangePlaceholder);
    std::size_t start = text.find("/Contents <");
    if (placeholder == std::string::npos || start == std::string::npos) {
        ADD_FAILURE() << "the signature was not written as expected";
        return bytes;
    }
    start += 10;
    std::size_t end = text.find('>', start) + 1;
    std::string written = range.empty() ? "0 " + std::to_string(start) + " " + std::to_string(end) +
                                              " " + std::to_string(text.size() - end)
                                        : range;
    written.resize(rangePlaceholder.size(), ' ');
    text.replace(placeholder, written.size(), written);
    return Bytes(text.begin(), text.end());
}

// The claim fixture with a signature field whose signature holds `contents` and the extra
// entries `entries`; with `certifying`, the signature also certifies the document (/DocMDP).
Bytes withSignature(const std::string& contents, const std::string& entries = "",
                    bool certifying = false, const std::string& range = "") {
    Bytes bytes = test::PdfFixture::edited(test::PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        QPDFObjectHandle signature = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [" +
            std::string(rangePlaceholder) + "] " + entries + " >>"));
        signature.replaceKey("/Contents", QPDFObjectHandle::newString(contents));
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature) /F 4 /Rect [0 0 0 0] >>"));
        field.replaceKey("/V", signature);
        field.replaceKey("/P", page);
        page.replaceKey("/Annots", QPDFObjectHandle::newArray({field}));
        QPDFObjectHandle form = QPDFObjectHandle::parse("<< /SigFlags 3 >>");
        form.replaceKey("/Fields", QPDFObjectHandle::newArray({field}));
        pdf.getRoot().replaceKey("/AcroForm", form);
        if (certifying) {
            pdf.getRoot().replaceKey("/Perms",
                                     QPDFObjectHandle::newDictionary({{"/DocMDP", signature}}));
        }
    });
    return withByteRange(bytes, range);
}

TEST(PdfaSignatureRules, EachChangeFailsExactlyItsRule) {
    const RuleCase cases[] = {
        {"certifying signature whose reference names its digest",
         [] {
             return withSignature(signedData(1),
                                  "/Reference [<< /Type /SigRef /TransformMethod /DocMDP "
                                  "/DigestMethod /MD5 >>]",
                                  true);
         },
         "2b", "6.1.12-2"},
        {"byte range that stops before the end of the file",
         [] { return withSignature(signedData(1), "", false, "0 10 20 30"); }, "2b", "6.4.3-1"},
        {"signature without the signer's certificate",
         [] { return withSignature(signedData(1, true)); }, "2b", "6.4.3-2"},
        {"signature of two signers", [] { return withSignature(signedData(2)); }, "2b", "6.4.3-3"},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(addedFailures(c.bytes(), c.flavour), std::set<std::string>{c.rule}) << c.change;
    }
}

TEST(PdfaSignatureRules, WholeFileSignatureOfOneSignerPasses) {
    EXPECT_EQ(
        addedFailures(withSignature(signedData(1), "/Reference [<< /Type /SigRef >>]", true), "2b"),
        std::set<std::string>{});
}

// Contents that are no PKCS#7 object fail both rules on what it holds.
TEST(PdfaSignatureRules, UnreadableSignatureFailsItsRules) {
    EXPECT_EQ(addedFailures(withSignature(std::string(64, '\x30')), "2b"),
              (std::set<std::string>{"6.4.3-2", "6.4.3-3"}));
}

} // namespace
} // namespace pelorin::validator
