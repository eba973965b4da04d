#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace pelorin {

// Where the local language model server is reached, checked so that documents never leave this
// computer: only http or https to a loopback address (127.0.0.0/8 or ::1), or to the name
// `localhost` when every address it resolves to is loopback. No other name is looked up.
namespace LanguageModelEndpoint {

// The server's base address to connect to (`localhost` replaced by the loopback address it
// resolves to, any trailing slash dropped), or nothing when `address` is not such an address.
std::optional<QUrl> loopbackBase(const QString& address);

// `base` with `path` ("/v1/models") appended to its own path.
QUrl at(const QUrl& base, const QString& path);

} // namespace LanguageModelEndpoint

} // namespace pelorin
