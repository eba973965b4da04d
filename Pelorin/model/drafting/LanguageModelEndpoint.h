#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string>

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

// Why `address` cannot be the server's address, by its form alone, or nothing when it can (an
// empty address stands for the default). `localhost` is taken at its word here; loopbackBase
// still resolves it before each use, and the features say the model is unavailable when it
// leads elsewhere.
std::optional<std::string> refusal(const QString& address);
inline constexpr const char* refusedAddress =
    "That address was not kept. Use a model server on this computer: http or https to "
    "127.0.0.1, ::1 or localhost, so documents never leave it.";

} // namespace LanguageModelEndpoint

} // namespace pelorin
