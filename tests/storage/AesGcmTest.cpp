#include "core/storage/AesGcm.h"

#include "core/base/Hashing.h"

#include "tests/storage/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelorin {
namespace {

const auto hex = test::fromHex;

// The AES-256 cases of the GCM specification's test vectors (McGrew and Viega, test cases 13, 14
// and 16: the last with associated data).
struct GcmVector {
    const char* name;
    const char* key;
    const char* nonce;
    const char* plain;
    const char* associated;
    const char* cipher;
    const char* tag;
};

const GcmVector gcmVectors[] = {
    {"EmptyUnderZeroKey", "0000000000000000000000000000000000000000000000000000000000000000",
     "000000000000000000000000", "", "", "", "530f8afbc74536b9a963b4f1c4cb738b"},
    {"OneBlockUnderZeroKey", "0000000000000000000000000000000000000000000000000000000000000000",
     "000000000000000000000000", "00000000000000000000000000000000", "",
     "cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919"},
    {"WithAssociatedData", "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308",
     "cafebabefacedbaddecaf888",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6"
     "b525b16aedf5aa0de657ba637b39",
     "feedfacedeadbeeffeedfacedeadbeefabaddad2",
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056"
     "828838c5f61e6393ba7a0abcc9f662",
     "76fc6ece0f4e1768cddf8853bb2d551b"},
};

class AesGcmKnownAnswer : public ::testing::TestWithParam<GcmVector> {};

TEST_P(AesGcmKnownAnswer, SealsToTheVectorAndOpensIt) {
    const GcmVector& v = GetParam();
    const SymmetricKey key(hex(v.key));
    Bytes expected = hex(v.nonce);
    for (const Bytes& part : {hex(v.cipher), hex(v.tag)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(AesGcm::seal(hex(v.plain), key, hex(v.associated), hex(v.nonce)), expected);
    EXPECT_EQ(AesGcm::open(expected, key, hex(v.associated)), hex(v.plain));
}

INSTANTIATE_TEST_SUITE_P(Vectors, AesGcmKnownAnswer, ::testing::ValuesIn(gcmVectors),
                         [](const auto& param) { return param.param.name; });

TEST(AesGcm, EveryChangedByteOrOtherContextFailsToOpen) {
    const SymmetricKey key = SymmetricKey::random();
    const Bytes associated = {1, 2, 3};
    const Bytes box = AesGcm::seal(byteView("sealed text"), key, associated);
    ASSERT_EQ(box.size(), 11 + AesGcm::overhead);
    for (std::size_t i = 0; i < box.size(); ++i) {
        Bytes changed = box;
        changed[i] ^= 0x01;
        EXPECT_FALSE(AesGcm::open(changed, key, associated)) << "byte " << i;
    }
    EXPECT_FALSE(AesGcm::open(box, key, Bytes{1, 2, 4}));
    EXPECT_FALSE(AesGcm::open(box, SymmetricKey::random(), associated));
    EXPECT_FALSE(AesGcm::open(ByteView(box).first(AesGcm::overhead - 1), key, associated));
}

// A large box is sealed to a sink and opened from a source in pieces no longer than `pieceSize`,
// and the plain text read back grows in one buffer of its own size.
TEST(AesGcm, LargeBoxesGoThroughInBoundedPieces) {
    const SymmetricKey key = SymmetricKey::random();
    const Bytes plain(2 * AesGcm::pieceSize + 100, 0x5a);
    Bytes box;
    std::size_t longestPiece = 0;
    AesGcm::sealTo(plain, key, Bytes{7}, [&](ByteView piece) {
        longestPiece = std::max(longestPiece, piece.size());
        box.insert(box.end(), piece.begin(), piece.end());
    });
    EXPECT_EQ(longestPiece, AesGcm::pieceSize);
    ASSERT_EQ(AesGcm::open(box, key, Bytes{7}), plain);

    const auto openFrom = [&](const Bytes& bytes, std::uint64_t boxSize) {
        std::size_t offset = 0;
        longestPiece = 0;
        return AesGcm::openFrom(
            boxSize,
            [&](std::span<std::uint8_t> piece) {
                longestPiece = std::max(longestPiece, piece.size());
                const std::size_t count = std::min(piece.size(), bytes.size() - offset);
                std::copy_n(bytes.begin() + static_cast<long>(offset), count, piece.begin());
                offset += count;
                return count;
            },
            key, Bytes{7});
    };
    const auto opened = openFrom(box, box.size());
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, plain);
    EXPECT_EQ(opened->capacity(), plain.size());
    EXPECT_EQ(longestPiece, AesGcm::pieceSize);

    Bytes tampered = box;
    tampered[AesGcm::pieceSize + 20] ^= 1;
    EXPECT_FALSE(openFrom(tampered, tampered.size()));
    EXPECT_FALSE(openFrom(Bytes(box.begin(), box.end() - 1), box.size())) << "a box ending early";
    EXPECT_FALSE(openFrom(box, AesGcm::overhead - 1));
}

TEST(AesGcm, FreshNoncesMakeEachSealDiffer) {
    const SymmetricKey key = SymmetricKey::random();
    const Bytes first = AesGcm::seal(byteView("same"), key, {});
    const Bytes second = AesGcm::seal(byteView("same"), key, {});
    EXPECT_NE(first, second);
    EXPECT_EQ(AesGcm::open(second, key, {}), AesGcm::open(first, key, {}));
}

TEST(SymmetricKey, TakesExactly32BytesAndRandomKeysDiffer) {
    EXPECT_THROW(SymmetricKey(Bytes(31)), std::invalid_argument);
    EXPECT_THROW(SymmetricKey(Bytes(33)), std::invalid_argument);
    const SymmetricKey first = SymmetricKey::random();
    const SymmetricKey second = SymmetricKey::random();
    EXPECT_FALSE(std::equal(first.bytes().begin(), first.bytes().end(), second.bytes().begin()));
}

} // namespace
} // namespace pelorin
