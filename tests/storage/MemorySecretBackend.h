#pragma once

#include "core/storage/SecretBackend.h"

#include <map>
#include <optional>
#include <utility>

namespace pelorin::test {

// Secrets kept in memory for unit tests. Each kind of request fails with the code given in its
// `fail…` member while that is set, as a locked keyring or a refusing store would.
class MemorySecretBackend final : public SecretBackend {
public:
    static constexpr int alreadyExists = 4;

    std::optional<int> failReads;
    std::optional<int> failUpdates;
    std::optional<int> failAdds;

    std::optional<Bytes> read(const std::string& service, const std::string& account) override {
        if (failReads)
            throw SecretBackendError(*failReads, "read refused");
        const auto found = items_.find({service, account});
        if (found == items_.end())
            return std::nullopt;
        return found->second;
    }

    bool update(const std::string& service, const std::string& account, ByteView secret) override {
        if (failUpdates)
            throw SecretBackendError(*failUpdates, "update refused");
        const auto found = items_.find({service, account});
        if (found == items_.end())
            return false;
        found->second.assign(secret.begin(), secret.end());
        return true;
    }

    void add(const std::string& service, const std::string& account, ByteView secret) override {
        if (failAdds)
            throw SecretBackendError(*failAdds, "add refused");
        const auto [it, inserted] =
            items_.try_emplace({service, account}, Bytes(secret.begin(), secret.end()));
        if (!inserted)
            throw SecretBackendError(alreadyExists, "item exists");
    }

private:
    std::map<std::pair<std::string, std::string>, Bytes> items_;
};

} // namespace pelorin::test
