#include "core/storage/SecretText.h"

#include <openssl/crypto.h>

namespace pelorin {

void SecretText::wipe(std::string& secret) {
    // The whole buffer, including room left over from a longer earlier text.
    secret.resize(secret.capacity());
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

} // namespace pelorin
