#include "core/storage/Pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <climits>
#include <stdexcept>

namespace pelorin::Pbkdf2 {

SymmetricKey deriveKey(ByteView password, ByteView salt, std::uint32_t rounds) {
    std::array<std::uint8_t, SymmetricKey::size> buffer{};
    const bool fits = password.size() <= INT_MAX && salt.size() <= INT_MAX && rounds <= INT_MAX;
    const bool derived =
        fits &&
        PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()),
                          static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(rounds), EVP_sha256(),
                          static_cast<int>(buffer.size()), buffer.data()) == 1;
    if (!derived) {
        OPENSSL_cleanse(buffer.data(), buffer.size());
        throw std::runtime_error("The key could not be derived.");
    }
    SymmetricKey key(buffer);
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return key;
}

} // namespace pelorin::Pbkdf2
