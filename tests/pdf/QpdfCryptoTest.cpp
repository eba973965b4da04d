// The OpenSSL implementation of qpdf's cryptography, checked against the implementation qpdf
// itself was built with (its shared library's default): both must give the same bytes for every
// digest and cipher the PDF security handlers use.

#include "core/pdf/crypto/QpdfCrypto.h"

#include <qpdf/QPDFCryptoProvider.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using Block = std::vector<unsigned char>;

Block pattern(std::size_t size, unsigned seed) {
    Block bytes(size);
    for (std::size_t n = 0; n < size; ++n)
        bytes[n] = static_cast<unsigned char>((n * 31 + seed * 7 + n / 5) & 0xFF);
    return bytes;
}

std::shared_ptr<QPDFCryptoImpl> reference() {
    return QPDFCryptoProvider::getImpl();
}

// Digest of `input` fed in two pieces; bits 0 means MD5.
std::string digest(QPDFCryptoImpl& crypto, int bits, const Block& input) {
    const std::size_t half = input.size() / 2;
    if (bits == 0) {
        crypto.MD5_init();
        crypto.MD5_update(input.data(), half);
        crypto.MD5_update(input.data() + half, input.size() - half);
        crypto.MD5_finalize();
        crypto.MD5_finalize();
        QPDFCryptoImpl::MD5_Digest result;
        crypto.MD5_digest(result);
        return std::string(reinterpret_cast<const char*>(result), sizeof(result));
    }
    crypto.SHA2_init(bits);
    crypto.SHA2_update(input.data(), half);
    crypto.SHA2_update(input.data() + half, input.size() - half);
    crypto.SHA2_finalize();
    return crypto.SHA2_digest();
}

TEST(QpdfCrypto, DigestsMatchQpdfsOwn) {
    QpdfCrypto ours;
    for (const int bits : {0, 256, 384, 512}) {
        for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{1000}}) {
            const Block input = pattern(size, 1);
            EXPECT_EQ(digest(ours, bits, input), digest(*reference(), bits, input))
                << "bits " << bits << ", size " << size;
        }
    }
}

// Runs RC4 over `input` in two calls, the second in place (no output buffer) when `inPlace`.
Block rc4(QPDFCryptoImpl& crypto, const Block& key, int keyLength, const Block& input,
          bool inPlace) {
    crypto.RC4_init(key.data(), keyLength);
    Block output(input.size());
    const std::size_t half = input.size() / 2;
    crypto.RC4_process(input.data(), half, output.data());
    std::copy(input.begin() + static_cast<long>(half), input.end(),
              output.begin() + static_cast<long>(half));
    if (inPlace) {
        crypto.RC4_process(output.data() + half, input.size() - half, nullptr);
    } else {
        crypto.RC4_process(input.data() + half, input.size() - half, output.data() + half);
    }
    crypto.RC4_finalize();
    return output;
}

TEST(QpdfCrypto, Rc4MatchesQpdfsOwn) {
    QpdfCrypto ours;
    Block text = {'s', 'e', 'c', 'r', 'e', 't', 0};
    struct Case {
        Block key;
        int keyLength; // -1: the key is a NUL-terminated string
    };
    const Case cases[] = {{pattern(5, 2), 5}, {pattern(16, 3), 16}, {text, -1}};
    const Block input = pattern(300, 4);
    for (const auto& [key, keyLength] : cases) {
        const Block encrypted = rc4(ours, key, keyLength, input, false);
        EXPECT_EQ(encrypted, rc4(*reference(), key, keyLength, input, false))
            << "key length " << keyLength;
        // qpdf's own RC4 changes the input in place when given no output buffer.
        EXPECT_EQ(rc4(ours, key, keyLength, input, true), encrypted) << "key length " << keyLength;
        EXPECT_EQ(rc4(ours, key, keyLength, encrypted, false), input) << "key length " << keyLength;
    }
}

// Runs AES block by block as qpdf does; `iv` is only read in CBC mode.
Block aes(QPDFCryptoImpl& crypto, bool encrypt, const Block& key, bool cbc, Block iv,
          const Block& input) {
    crypto.rijndael_init(encrypt, key.data(), key.size(), cbc, iv.data());
    Block output(input.size());
    Block in(QPDFCryptoImpl::rijndael_buf_size);
    for (std::size_t offset = 0; offset < input.size(); offset += in.size()) {
        std::copy_n(input.begin() + static_cast<long>(offset), in.size(), in.begin());
        crypto.rijndael_process(in.data(), output.data() + offset);
    }
    crypto.rijndael_finalize();
    return output;
}

TEST(QpdfCrypto, AesMatchesQpdfsOwnInBothModes) {
    QpdfCrypto ours;
    const Block input = pattern(48, 5);
    for (const std::size_t keySize : {16u, 32u}) {
        const Block key = pattern(keySize, 7);
        for (const bool cbc : {true, false}) {
            // qpdf hands ECB a zeroed block, which its GnuTLS back end reads as an IV.
            const Block iv = cbc ? pattern(16, 6) : Block(16);
            const Block encrypted = aes(ours, true, key, cbc, iv, input);
            EXPECT_EQ(encrypted, aes(*reference(), true, key, cbc, iv, input))
                << "key " << keySize << (cbc ? ", CBC" : ", ECB");
            EXPECT_EQ(aes(ours, false, key, cbc, iv, encrypted), input)
                << "key " << keySize << (cbc ? ", CBC" : ", ECB");
        }
    }
    EXPECT_THROW(aes(ours, true, pattern(20, 8), true, Block(16), input), std::runtime_error);
}

TEST(QpdfCrypto, GivesFreshRandomBytes) {
    QpdfCrypto ours;
    Block first(32);
    Block second(32);
    ours.provideRandomData(first.data(), first.size());
    ours.provideRandomData(second.data(), second.size());
    EXPECT_NE(first, second);
    EXPECT_NE(first, Block(32));
}

} // namespace
} // namespace pelorin
