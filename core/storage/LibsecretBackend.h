#pragma once

#include "core/storage/SecretBackend.h"

namespace pelorin {

// The Secret Service of the desktop session (GNOME Keyring, KWallet and others) through libsecret.
// Items carry the attributes "service" and "account"; new ones are made in the default collection,
// and existing ones are found in whichever collection holds them (the default may have moved, or
// the session may have none). A locked item, or a locked collection that might hold it, is an
// error, never "absent": libsecret's own lookup would quietly answer "nothing" for an item it
// could not unlock, and a caller would then create a second key.
class LibsecretBackend final : public SecretBackend {
public:
    std::optional<Bytes> read(const std::string& service, const std::string& account) override;
    bool update(const std::string& service, const std::string& account, ByteView secret) override;
    void add(const std::string& service, const std::string& account, ByteView secret) override;
};

} // namespace pelorin
