/*
 * Reads and writes the secrets of one service through the backend, turning its errors into
 * sentences for the user. An absent item is no error when reading: it comes back as nothing.
 */
#include "core/storage/SecureStore.h"

#include "core/base/LocalError.h"

#include <charconv>

namespace pelorin {

SecureStore::SecureStore(std::string service, std::shared_ptr<SecretBackend> backend)
    : service_(std::move(service)), backend_(std::move(backend)) {}

std::optional<Bytes> SecureStore::read(const std::string& account) const {
    try {
        return backend_->read(service_, account);
    } catch (const SecretBackendError&) {
        throw LocalError("Unlock your keyring to access your saved work.");
    }
}

void SecureStore::write(const std::string& account, ByteView data) const {
    bool updated = false;
    try {
        updated = backend_->update(service_, account, data);
    } catch (const SecretBackendError&) {
        throw LocalError("This computer could not update its secure storage.");
    }
    // False means there was no item to update, so only then is one created.
    if (updated)
        return;
    try {
        backend_->add(service_, account, data);
    } catch (const SecretBackendError& error) {
        // A 32-bit code takes at most 11 characters, as in -2147483648. to_chars adds no
        // terminator, hence the explicit end.
        char code[16];
        const auto end = std::to_chars(code, code + sizeof code, error.code()).ptr;
        throw LocalError("This computer could not save the key securely (" +
                         std::string(code, end) + ").");
    }
}

} // namespace pelorin
