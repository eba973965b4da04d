#pragma once

#include "core/base/Bytes.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace pelorin {

// A request to the secret store failed: the service cannot be reached, the collection or item is
// locked, or the store refused. `code` is the store's own error code.
class SecretBackendError : public std::runtime_error {
public:
    SecretBackendError(int code, const std::string& detail)
        : std::runtime_error(detail), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Where SecureStore keeps its items: one secret per (service, account) in the user's default
// collection. A store that cannot be reached, or whose collection or item is locked, fails with
// SecretBackendError; it never answers "absent" for an item it cannot see.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;

    // The item's secret, or nothing when no such item exists.
    virtual std::optional<Bytes> read(const std::string& service, const std::string& account) = 0;

    // Replaces the secret of an existing item; false when there is no such item.
    virtual bool update(const std::string& service, const std::string& account,
                        ByteView secret) = 0;

    // Creates the item; fails, with the store's "already exists" code, when it exists.
    virtual void add(const std::string& service, const std::string& account, ByteView secret) = 0;
};

} // namespace pelorin
