#include "core/storage/Pbkdf2.h"

#include "tests/storage/HexBytes.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// RFC 7914 section 11 gives 64-byte PBKDF2-HMAC-SHA256 outputs; a 32-byte key is their first half.
TEST(Pbkdf2, DerivesTheRfcVectors) {
    const struct {
        const char* password;
        const char* salt;
        std::uint32_t rounds;
        const char* key;
    } cases[] = {
        {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"},
    };
    for (const auto& c : cases) {
        const SymmetricKey key =
            Pbkdf2::deriveKey(byteView(c.password), byteView(c.salt), c.rounds);
        EXPECT_EQ(Bytes(key.bytes().begin(), key.bytes().end()), test::fromHex(c.key))
            << c.password;
    }
}

} // namespace
} // namespace pelorin
