#pragma once

#include <string_view>

namespace pelorin {

// The application's items in the Secret Service: service names are the application identifier
// followed by the user of the item.
namespace SecretItems {

inline constexpr std::string_view applicationIdentifier = "io.pelorin.Pelorin";

// The per-computer project key: the 32 raw bytes of a 256-bit key.
inline constexpr std::string_view projectsService = "io.pelorin.Pelorin.projects";
inline constexpr std::string_view projectKeyAccount = "project-master-key";

// The agent bridge's connection token: the UTF-8 bytes of a 43-character base64url text.
inline constexpr std::string_view agentService = "io.pelorin.Pelorin.agent";
inline constexpr std::string_view connectionTokenAccount = "connection-token";

} // namespace SecretItems

} // namespace pelorin
