#pragma once

#include "core/base/Bytes.h"
#include "core/storage/SymmetricKey.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace pelorin {

// AES-256-GCM (NIST SP 800-38D) in its combined form: the 12-byte nonce, the cipher text (as long
// as the plain text) and the 16-byte tag, back to back. Associated data is authenticated, not
// encrypted.
namespace AesGcm {

inline constexpr std::size_t nonceSize = 12;
inline constexpr std::size_t tagSize = 16;
// How much longer a combined box is than its plain text.
inline constexpr std::size_t overhead = nonceSize + tagSize;

// Takes the pieces of a box, in order.
using Sink = std::function<void(ByteView)>;
// Writes the next bytes of a box into the start of the buffer it is given and says how many: fewer
// only where the box ends early.
using Source = std::function<std::size_t(std::span<std::uint8_t>)>;

// A sink that appends each piece to the bytes.
Sink appendTo(Bytes& bytes);

// The longest piece of text the cipher takes at once between a sink or source and the one buffer
// it reuses, so sealing or opening a large box needs only this much memory besides the text.
inline constexpr std::size_t pieceSize = std::size_t{4} << 20;

// Seals the plain text under a fresh random nonce. Fails with std::runtime_error when the cipher
// reports an error.
Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated);

// Seals under the given 12-byte nonce. A nonce must never be used twice with one key: only
// known-answer checks call this.
Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated, ByteView nonce);

// Seals under a fresh random nonce and hands the box to the sink: the nonce, the cipher text in
// pieces of at most `pieceSize` bytes, then the tag; no buffer of the whole box is made. Fails as
// `seal` does, or with what the sink throws.
void sealTo(ByteView plain, const SymmetricKey& key, ByteView associated, const Sink& sink);

// Opens a combined box. Nothing when it is shorter than `overhead` or does not authenticate under
// this key and associated data.
std::optional<Bytes> open(ByteView combined, const SymmetricKey& key, ByteView associated);

// Opens a box of `boxSize` bytes read from the source in pieces of at most `pieceSize` bytes: the
// plain text grows in one buffer of its own size, reserved at once (the caller bounds `boxSize`)
// and never filled before the text is written into it. Nothing when the box is shorter than
// `overhead`, ends early or does not authenticate; no unauthenticated text is handed out.
std::optional<Bytes> openFrom(std::uint64_t boxSize, const Source& source, const SymmetricKey& key,
                              ByteView associated);

} // namespace AesGcm

} // namespace pelorin
