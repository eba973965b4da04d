#include "core/pdf/crypto/QpdfCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace pelorin {

namespace {

[[noreturn]] void cryptoFailed(const char* what) {
    throw std::runtime_error(std::string("The system's cryptography could not ") + what + ".");
}

// The EVP interface counts in int; larger inputs go through in pieces.
constexpr size_t largestCall = size_t{1} << 30;

const EVP_CIPHER* aesCipher(size_t keyLength, bool cbc) {
    switch (keyLength) {
    case 16:
        return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
        return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32:
        return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default:
        throw std::runtime_error("An AES key must be 16, 24 or 32 bytes long.");
    }
}

const EVP_MD* sha2Digest(int bits) {
    switch (bits) {
    case 256:
        return EVP_sha256();
    case 384:
        return EVP_sha384();
    case 512:
        return EVP_sha512();
    default:
        throw std::logic_error("SHA-2 comes in 256, 384 or 512 bits.");
    }
}

} // namespace

void QpdfCrypto::DigestContextFree::operator()(EVP_MD_CTX* context) const {
    EVP_MD_CTX_free(context);
}

void QpdfCrypto::CipherContextFree::operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
}

QpdfCrypto::QpdfCrypto() = default;
QpdfCrypto::~QpdfCrypto() = default;

void QpdfCrypto::provideRandomData(unsigned char* data, size_t len) {
    for (size_t offset = 0; offset < len; offset += largestCall) {
        if (RAND_bytes(data + offset, static_cast<int>(std::min(largestCall, len - offset))) != 1)
            cryptoFailed("provide random bytes");
    }
}

void QpdfCrypto::startDigest(const EVP_MD* algorithm) {
    digest_.reset(EVP_MD_CTX_new());
    if (!digest_ || EVP_DigestInit_ex(digest_.get(), algorithm, nullptr) != 1)
        cryptoFailed("start a digest");
}

void QpdfCrypto::updateDigest(unsigned char const* data, size_t len) {
    if (!digest_)
        throw std::logic_error("A digest was fed before it was started.");
    if (EVP_DigestUpdate(digest_.get(), data, len) != 1)
        cryptoFailed("compute a digest");
}

// Finishing twice keeps the first result, as qpdf asks for the digest after finishing.
void QpdfCrypto::finishDigest() {
    if (!digest_)
        return;
    std::string result(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(digest_.get(), reinterpret_cast<unsigned char*>(result.data()),
                           &length) != 1) {
        cryptoFailed("finish a digest");
    }
    result.resize(length);
    finished_ = std::move(result);
    digest_.reset();
}

void QpdfCrypto::MD5_init() {
    startDigest(EVP_md5());
}

void QpdfCrypto::MD5_update(unsigned char const* data, size_t len) {
    updateDigest(data, len);
}

void QpdfCrypto::MD5_finalize() {
    finishDigest();
}

void QpdfCrypto::MD5_digest(MD5_Digest digest) {
    if (finished_.size() != sizeof(MD5_Digest))
        throw std::logic_error("An MD5 digest was read before it was finished.");
    std::memcpy(digest, finished_.data(), sizeof(MD5_Digest));
}

void QpdfCrypto::SHA2_init(int bits) {
    startDigest(sha2Digest(bits));
}

void QpdfCrypto::SHA2_update(unsigned char const* data, size_t len) {
    updateDigest(data, len);
}

void QpdfCrypto::SHA2_finalize() {
    finishDigest();
}

std::string QpdfCrypto::SHA2_digest() {
    return finished_;
}

// RC4's key schedule; a negative length means the key is a NUL-terminated string.
void QpdfCrypto::RC4_init(unsigned char const* key_data, int key_len) {
    const size_t length = key_len < 0 ? std::strlen(reinterpret_cast<const char*>(key_data))
                                      : static_cast<size_t>(key_len);
    if (length == 0)
        throw std::runtime_error("An RC4 key must not be empty.");
    for (size_t n = 0; n < rc4_.s.size(); ++n)
        rc4_.s[n] = static_cast<unsigned char>(n);
    unsigned char j = 0;
    for (size_t n = 0; n < rc4_.s.size(); ++n) {
        j = static_cast<unsigned char>(j + rc4_.s[n] + key_data[n % length]);
        std::swap(rc4_.s[n], rc4_.s[j]);
    }
    rc4_.i = 0;
    rc4_.j = 0;
}

// RC4's key stream XORed onto the input; without an output buffer the input is changed in place.
void QpdfCrypto::RC4_process(unsigned char const* in_data, size_t len, unsigned char* out_data) {
    unsigned char* out = out_data != nullptr ? out_data : const_cast<unsigned char*>(in_data);
    for (size_t n = 0; n < len; ++n) {
        rc4_.i = static_cast<unsigned char>(rc4_.i + 1);
        rc4_.j = static_cast<unsigned char>(rc4_.j + rc4_.s[rc4_.i]);
        std::swap(rc4_.s[rc4_.i], rc4_.s[rc4_.j]);
        const auto k = rc4_.s[static_cast<unsigned char>(rc4_.s[rc4_.i] + rc4_.s[rc4_.j])];
        out[n] = static_cast<unsigned char>(in_data[n] ^ k);
    }
}

void QpdfCrypto::RC4_finalize() {
    rc4_ = {};
}

// AES one block at a time, without padding: qpdf pads and strips itself. In CBC mode the block
// holds the initialisation vector and the cipher chains from there.
void QpdfCrypto::rijndael_init(bool encrypt, unsigned char const* key_data, size_t key_len,
                               bool cbc_mode, unsigned char* cbc_block) {
    aes_.reset(EVP_CIPHER_CTX_new());
    if (!aes_ ||
        EVP_CipherInit_ex(aes_.get(), aesCipher(key_len, cbc_mode), nullptr, key_data,
                          cbc_mode ? cbc_block : nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(aes_.get(), 0) != 1) {
        cryptoFailed("start AES");
    }
}

void QpdfCrypto::rijndael_process(unsigned char* in_data, unsigned char* out_data) {
    if (!aes_)
        throw std::logic_error("AES was used before it was started.");
    int written = 0;
    if (EVP_CipherUpdate(aes_.get(), out_data, &written, in_data,
                         static_cast<int>(rijndael_buf_size)) != 1 ||
        written != static_cast<int>(rijndael_buf_size)) {
        cryptoFailed("process an AES block");
    }
}

void QpdfCrypto::rijndael_finalize() {
    aes_.reset();
}

} // namespace pelorin
