/*
 * Encrypts and authenticates byte ranges through OpenSSL's EVP interface, with one cipher context
 * for each box. The sealing functions all end in sealWithNonce, which gives nonce, text and tag to
 * a sink; open wraps its bytes in a source and leaves the work to openFrom, which takes the three
 * parts back in the same order. Sealing reports a cipher failure by throwing, while opening mostly
 * answers with an empty result; only a context that cannot be set up throws in both directions.
 */
#include "core/storage/AesGcm.h"

#include "core/base/RandomBytes.h"
#include "core/base/ReservedBytes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <stdexcept>

namespace pelorin::AesGcm {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The EVP interface counts in int; larger inputs go through in pieces of at most 1 GiB.
constexpr std::size_t largestCall = std::size_t{1} << 30;

[[noreturn]] void cipherFailed() {
    throw std::runtime_error("The system's cipher could not process the data.");
}

// Sets the context up in three steps whose order matters: the cipher is chosen first, the nonce
// length is set for it, and only then are key and nonce loaded. OpenSSL gets the nonce as a bare
// pointer and reads `nonceSize` bytes from it, so the caller must make sure that many are there.
Context startContext(const SymmetricKey& key, ByteView nonce, bool encrypting) {
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        cipherFailed();
    const auto init = encrypting ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
    if (init(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonceSize),
                            nullptr) != 1 ||
        init(context.get(), nullptr, nullptr, key.bytes().data(), nonce.data()) != 1) {
        cipherFailed();
    }
    return context;
}

// Feeds associated data (output null) or text through the cipher; false when the cipher fails.
bool update(EVP_CIPHER_CTX* context, bool encrypting, ByteView input, std::uint8_t* output) {
    const auto step = encrypting ? EVP_EncryptUpdate : EVP_DecryptUpdate;
    // Empty input makes no call and succeeds, so a box without associated data needs no special
    // case. An input of 2.5 GiB takes three turns: 1, 1 and 0.5 GiB.
    for (std::size_t offset = 0; offset < input.size(); offset += largestCall) {
        const std::size_t length = std::min(largestCall, input.size() - offset);
        int written = 0;
        // A null output is how EVP is told that the input is associated data. For text the count
        // is checked, because GCM gives out exactly as many bytes as it takes in.
        if (step(context, output == nullptr ? nullptr : output + offset, &written,
                 input.data() + offset, static_cast<int>(length)) != 1 ||
            (output != nullptr && static_cast<std::size_t>(written) != length)) {
            return false;
        }
    }
    return true;
}

// Seals piece by piece through one reused buffer.
void sealWithNonce(ByteView plain, const SymmetricKey& key, ByteView associated, ByteView nonce,
                   const Sink& sink) {
    if (nonce.size() != nonceSize)
        cipherFailed();
    const Context context = startContext(key, nonce, true);
    // GCM takes all associated data before the first byte of text, so this cannot move below the
    // loop.
    if (!update(context.get(), true, associated, nullptr))
        cipherFailed();
    sink(nonce);
    // A text of 10 MiB goes out as pieces of 4, 4 and 2 MiB. An empty text makes an empty buffer,
    // but then the loop, whose step would be zero, does not run at all.
    Bytes buffer(std::min(plain.size(), pieceSize));
    for (std::size_t offset = 0; offset < plain.size(); offset += buffer.size()) {
        const ByteView piece =
            plain.subspan(offset, std::min(buffer.size(), plain.size() - offset));
        if (!update(context.get(), true, piece, buffer.data()))
            cipherFailed();
        sink(ByteView(buffer).first(piece.size()));
    }
    std::array<std::uint8_t, tagSize> tag{};
    int finalLength = 0;
    // The tag can be fetched only after the encryption is finished. A failure here comes when the
    // sink already has the nonce and the text, so whoever owns the sink must discard them.
    if (EVP_EncryptFinal_ex(context.get(), tag.data(), &finalLength) != 1 || finalLength != 0 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tagSize),
                            tag.data()) != 1) {
        cipherFailed();
    }
    sink(tag);
}

} // namespace

Sink appendTo(Bytes& bytes) {
    // The sink holds a reference, so `bytes` must outlive it.
    return [&bytes](ByteView piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); };
}

Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated) {
    return seal(plain, key, associated, randomBytes(nonceSize));
}

Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated, ByteView nonce) {
    Bytes combined = reservedBytes(plain.size() + overhead);
    sealWithNonce(plain, key, associated, nonce, appendTo(combined));
    return combined;
}

void sealTo(ByteView plain, const SymmetricKey& key, ByteView associated, const Sink& sink) {
    sealWithNonce(plain, key, associated, randomBytes(nonceSize), sink);
}

std::optional<Bytes> open(ByteView combined, const SymmetricKey& key, ByteView associated) {
    std::size_t offset = 0;
    // Each call continues where the last one stopped, through the captured `offset`; past the end
    // it copies nothing and returns 0.
    const Source source = [&](std::span<std::uint8_t> piece) {
        const std::size_t count = std::min(piece.size(), combined.size() - offset);
        std::copy_n(combined.begin() + static_cast<std::ptrdiff_t>(offset), count, piece.begin());
        offset += count;
        return count;
    };
    return openFrom(combined.size(), source, key, associated);
}

std::optional<Bytes> openFrom(std::uint64_t boxSize, const Source& source, const SymmetricKey& key,
                              ByteView associated) {
    std::array<std::uint8_t, nonceSize> nonce{};
    if (boxSize < overhead || source(nonce) != nonceSize)
        return std::nullopt;
    const Context context = startContext(key, nonce, false);
    if (!update(context.get(), false, associated, nullptr))
        return std::nullopt;
    // Cannot wrap, since shorter boxes were turned away above: a box of 128 bytes holds 100 of
    // text, and one of 28 holds none but still has its tag checked.
    const auto textSize = static_cast<std::size_t>(boxSize - overhead);
    Bytes text = reservedBytes(textSize);
    Bytes buffer(std::min(textSize, pieceSize));
    while (text.size() < textSize) {
        // The cipher writes each plain byte over the cipher byte it came from.
        const auto piece = std::span(buffer).first(std::min(buffer.size(), textSize - text.size()));
        if (source(piece) != piece.size() || !update(context.get(), false, piece, piece.data()))
            return std::nullopt;
        text.insert(text.end(), piece.begin(), piece.end());
    }
    std::array<std::uint8_t, tagSize> tag{};
    int finalLength = 0;
    // GCM writes nothing when it finishes; the tag's own array stands in as the output.
    if (source(tag) != tagSize ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tagSize),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), tag.data(), &finalLength) != 1) {
        return std::nullopt;
    }
    return text;
}

} // namespace pelorin::AesGcm
