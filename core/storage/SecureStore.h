#pragma once

#include "core/base/Bytes.h"
#include "core/storage/SecretBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace pelorin {

// Small opaque secrets of the application (the project key, the agent connection token), one item
// per account name, all items of one store under one service name. It keeps nothing but the
// service name and its backend, so a caller can make one on the spot.
class SecureStore {
public:
    SecureStore(std::string service, std::shared_ptr<SecretBackend> backend);

    const std::string& service() const { return service_; }

    // The stored bytes, or nothing when the item does not exist. Any other failure (a locked
    // keyring, an unreachable Secret Service) is a LocalError, never "nothing".
    std::optional<Bytes> read(const std::string& account) const;

    // Replaces the item's bytes, or creates the item when it does not exist. Fails with
    // LocalError; never retries and never removes an item.
    void write(const std::string& account, ByteView data) const;

private:
    std::string service_;
    std::shared_ptr<SecretBackend> backend_;
};

} // namespace pelorin
