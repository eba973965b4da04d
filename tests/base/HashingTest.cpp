#include "core/base/Hashing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace pelorin {
namespace {

TEST(Hashing, Sha256KnownAnswers) {
    struct Case {
        std::string input;
        std::string digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sha256(byteView(c.input)), c.digest) << c.input;
}

TEST(Hashing, Sha256KeepsLeadingZerosAndIsLowercase) {
    // SHA-256("a") starts with the byte 0xca; look for a digest with a byte below 16 instead.
    for (int i = 0; i < 64; ++i) {
        const std::string input(static_cast<std::size_t>(i), 'x');
        const std::string digest = sha256(byteView(input));
        ASSERT_EQ(digest.size(), 64u);
        EXPECT_TRUE(std::none_of(digest.begin(), digest.end(), [](char c) {
            return std::isupper(static_cast<unsigned char>(c));
        }));
    }
    EXPECT_EQ(hexLower(Bytes{0x0a, 0x00, 0xff}), "0a00ff");
}

TEST(Hashing, Base64KnownAnswers) {
    // RFC 4648 section 10.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(byteView(plain)), encoded);
        const auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(textView(*decoded), plain);
    }
}

TEST(Hashing, Base64DecodingIsStrict) {
    const char* refused[] = {
        "Zg",       // missing padding
        "Zg=",      // short padding
        "Zm9v\n",   // line break
        "Zm 9v",    // space
        "Zh==",     // unused bits set
        "Zm9=",     // unused bits set with one padding sign
        "====",     // padding only
        "Z===",     // three padding signs
        "Zg==Zg==", // padding inside
        "Zm9-",     // base64url alphabet
        "Zm9_",
    };
    for (const char* text : refused)
        EXPECT_FALSE(base64Decode(text).has_value()) << text;
    EXPECT_EQ(base64Decode("+/+/")->size(), 3u);
}

TEST(Hashing, Base64URLHasNoPaddingAndUrlSafeAlphabet) {
    EXPECT_EQ(base64URL({}), "");
    EXPECT_EQ(base64URL(Bytes{0xfb}).size(), 2u);
    EXPECT_EQ(base64URL(Bytes{0xfb, 0xff}).size(), 3u);
    EXPECT_EQ(base64URL(Bytes{0xfb, 0xff, 0xbf}), "-_-_");
    const Bytes token(32, 0xff);
    const std::string text = base64URL(token);
    EXPECT_EQ(text.size(), 43u);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    }));
}

TEST(SharedBytes, CopiesShareTheBuffer) {
    const SharedBytes original(Bytes(1024, 7));
    const SharedBytes copy = original; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.data(), original.data());
    EXPECT_EQ(copy, SharedBytes(Bytes(1024, 7)));
    EXPECT_NE(copy, SharedBytes(Bytes(1024, 8)));
    EXPECT_TRUE(SharedBytes().empty());
}

} // namespace
} // namespace pelorin
