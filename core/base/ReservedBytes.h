#pragma once

#include "core/base/Bytes.h"

#include <cstddef>

namespace pelorin {

// An empty byte string with room for `capacity` bytes, for a large text about to be written into
// it (a decrypted PDF): the system is asked to provide the whole room at once instead of one page
// fault per 4 KiB as the bytes arrive. On some virtual machines
// that first touch is most of the time of reading a large project. A hint only: where the system
// declines, the bytes are as `reserve` gives them; the contents are the same either way.
Bytes reservedBytes(std::size_t capacity);

} // namespace pelorin
