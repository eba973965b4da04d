#pragma once

#include <openssl/types.h>
#include <qpdf/QPDFCryptoImpl.hh>

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace pelorin {

// The digests and ciphers qpdf needs for PDF security handlers (MD5, SHA-256/384/512, RC4, AES in
// CBC and ECB mode, random bytes), done with OpenSSL, which the programs link anyway. RC4 is
// written out here: OpenSSL 3 only offers it in its legacy provider, a module loaded at run time.
// Failures throw std::runtime_error, as qpdf's own implementations do.
class QpdfCrypto final : public QPDFCryptoImpl {
public:
    // The name qpdf's provider registry knows this implementation by.
    static constexpr const char* name = "openssl";

    QpdfCrypto();
    ~QpdfCrypto() override;
    QpdfCrypto(const QpdfCrypto&) = delete;
    QpdfCrypto& operator=(const QpdfCrypto&) = delete;

    void provideRandomData(unsigned char* data, size_t len) override;

    void MD5_init() override;
    void MD5_update(unsigned char const* data, size_t len) override;
    void MD5_finalize() override;
    void MD5_digest(MD5_Digest digest) override;

    void SHA2_init(int bits) override;
    void SHA2_update(unsigned char const* data, size_t len) override;
    void SHA2_finalize() override;
    std::string SHA2_digest() override;

    void RC4_init(unsigned char const* key_data, int key_len) override;
    void RC4_process(unsigned char const* in_data, size_t len, unsigned char* out_data) override;
    void RC4_finalize() override;

    void rijndael_init(bool encrypt, unsigned char const* key_data, size_t key_len, bool cbc_mode,
                       unsigned char* cbc_block) override;
    void rijndael_process(unsigned char* in_data, unsigned char* out_data) override;
    void rijndael_finalize() override;

private:
    struct DigestContextFree {
        void operator()(EVP_MD_CTX* context) const;
    };
    struct CipherContextFree {
        void operator()(EVP_CIPHER_CTX* context) const;
    };
    struct Rc4State {
        std::array<unsigned char, 256> s{};
        unsigned char i = 0;
        unsigned char j = 0;
    };

    void startDigest(const EVP_MD* algorithm);
    void updateDigest(unsigned char const* data, size_t len);
    void finishDigest();

    // The digest under way, and the last one finished (MD5 or SHA-2, whichever ran last).
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> digest_;
    std::string finished_;
    Rc4State rc4_;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> aes_;
};

} // namespace pelorin
