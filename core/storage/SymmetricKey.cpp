#include "core/storage/SymmetricKey.h"

#include "core/base/RandomBytes.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <stdexcept>

namespace pelorin {

SymmetricKey::SymmetricKey(ByteView bytes) {
    if (bytes.size() != size) {
        throw std::invalid_argument("A symmetric key must be exactly 32 bytes long.");
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

SymmetricKey::~SymmetricKey() {
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

SymmetricKey SymmetricKey::random() {
    Bytes fresh = randomBytes(size);
    SymmetricKey key(fresh);
    OPENSSL_cleanse(fresh.data(), fresh.size());
    return key;
}

} // namespace pelorin
