#include "core/storage/AesGcm.h"

#include "core/base/RandomBytes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace pelorin::AesGcm {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The EVP interface counts in int; larger inputs go through in pieces of at most 1 GiB.
constexpr std::size_t pieceSize = std::size_t{1} << 30;

[[noreturn]] void cipherFailed() {
    throw std::runtime_error("The system's cipher could not process the data.");
}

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
    for (std::size_t offset = 0; offset < input.size(); offset += pieceSize) {
        const std::size_t length = std::min(pieceSize, input.size() - offset);
        int written = 0;
        if (step(context, output == nullptr ? nullptr : output + offset, &written,
                 input.data() + offset, static_cast<int>(length)) != 1 ||
            (output != nullptr && static_cast<std::size_t>(written) != length)) {
            return false;
        }
    }
    return true;
}

} // namespace

Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated) {
    return seal(plain, key, associated, randomBytes(nonceSize));
}

Bytes seal(ByteView plain, const SymmetricKey& key, ByteView associated, ByteView nonce) {
    if (nonce.size() != nonceSize)
        cipherFailed();
    Bytes combined(plain.size() + overhead);
    std::copy(nonce.begin(), nonce.end(), combined.begin());
    const Context context = startContext(key, nonce, true);
    std::uint8_t* cipherText = combined.data() + nonceSize;
    int finalLength = 0;
    if (!update(context.get(), true, associated, nullptr) ||
        !update(context.get(), true, plain, cipherText) ||
        EVP_EncryptFinal_ex(context.get(), cipherText + plain.size(), &finalLength) != 1 ||
        finalLength != 0 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tagSize),
                            cipherText + plain.size()) != 1) {
        cipherFailed();
    }
    return combined;
}

std::optional<Bytes> open(ByteView combined, const SymmetricKey& key, ByteView associated) {
    Bytes text(combined.begin(), combined.end());
    if (!openInPlace(text, key, associated))
        return std::nullopt;
    return text;
}

bool openInPlace(Bytes& combined, const SymmetricKey& key, ByteView associated) {
    if (combined.size() < overhead) {
        combined.clear();
        return false;
    }
    const std::size_t textSize = combined.size() - overhead;
    const auto textStart = combined.begin() + static_cast<std::ptrdiff_t>(nonceSize);
    const Bytes nonce(combined.begin(), textStart);
    Bytes tag(combined.end() - static_cast<std::ptrdiff_t>(tagSize), combined.end());
    // The cipher writes each plain byte over the cipher byte it came from.
    std::uint8_t* text = combined.data() + nonceSize;
    const Context context = startContext(key, nonce, false);
    int finalLength = 0;
    if (!update(context.get(), false, associated, nullptr) ||
        !update(context.get(), false, ByteView(text, textSize), text) ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tagSize),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), text + textSize, &finalLength) != 1) {
        combined.clear();
        return false;
    }
    combined.erase(combined.begin(), textStart);
    combined.resize(textSize);
    return true;
}

} // namespace pelorin::AesGcm
