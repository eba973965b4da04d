#pragma once

#include <string>

namespace pelorin::SecretText {

// Overwrites the characters of a typed secret (a backup passphrase) in place, in a way the
// compiler cannot leave out, and empties it.
void wipe(std::string& secret);

} // namespace pelorin::SecretText
