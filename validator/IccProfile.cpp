#include "validator/IccProfile.h"

#include "validator/Decimal.h"

#include <lcms2.h>
#include <openssl/evp.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace pelorin::validator {

namespace {

// Little CMS reports problems through a handler; the rules report them instead.
void quiet(cmsContext, cmsUInt32Number, const char*) {}

std::string signatureText(std::uint32_t signature) {
    std::string text(4, ' ');
    for (int index = 0; index < 4; ++index) {
        text[static_cast<std::size_t>(index)] =
            static_cast<char>((signature >> (24 - 8 * index)) & 0xFF);
    }
    return text;
}

// Calls `read` with the profile in `data` opened by Little CMS; nothing when it cannot be.
template <typename Result, typename Read>
std::optional<Result> withProfile(const std::string& data, Read read) {
    constexpr std::size_t headerSize = 128;
    if (data.size() < headerSize) {
        return std::nullopt;
    }
    std::unique_ptr<_cmsContext_struct, void (*)(cmsContext)> context(
        cmsCreateContext(nullptr, nullptr), &cmsDeleteContext);
    if (!context) {
        return std::nullopt;
    }
    cmsSetLogErrorHandlerTHR(context.get(), &quiet);
    cmsHPROFILE handle = cmsOpenProfileFromMemTHR(context.get(), data.data(),
                                                  static_cast<cmsUInt32Number>(data.size()));
    if (!handle) {
        return std::nullopt;
    }
    std::optional<Result> result = read(handle);
    cmsCloseProfile(handle);
    return result;
}

} // namespace

std::optional<IccProfile> IccProfile::read(const std::string& data) {
    return withProfile<IccProfile>(data, [](cmsHPROFILE handle) {
        return IccProfile{signatureText(cmsGetDeviceClass(handle)),
                          signatureText(cmsGetColorSpace(handle)), cmsGetProfileVersion(handle)};
    });
}

// The profile identifier is computed over the profile's own bytes (ICC.1, 7.2.18): the whole
// profile, as long as its header's size says when the data holds that much, with the profile
// flags (bytes 44 to 47), rendering intent (64 to 67) and profile identifier (84 to 99) set to
// zero. Little CMS's own digest hashes its re-serialised copy, which need not be these bytes.
std::optional<std::string> IccProfile::identifier(const std::string& data) {
    constexpr std::size_t idAt = 84;
    constexpr std::size_t idSize = 16;
    if (!read(data)) {
        return std::nullopt;
    }
    std::string stored = data.substr(idAt, idSize);
    if (stored.find_first_not_of('\0') != std::string::npos) {
        return stored;
    }
    const std::size_t declared = (std::size_t(static_cast<unsigned char>(data[0])) << 24) |
                                 (std::size_t(static_cast<unsigned char>(data[1])) << 16) |
                                 (std::size_t(static_cast<unsigned char>(data[2])) << 8) |
                                 std::size_t(static_cast<unsigned char>(data[3]));
    std::string profile = data.substr(0, declared >= idAt + idSize ? declared : data.size());
    for (auto [at, size] : {std::pair{44, 4}, std::pair{64, 4}, std::pair{84, 16}}) {
        profile.replace(std::size_t(at), std::size_t(size), std::size_t(size), '\0');
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(profile.data(), profile.size(), digest.data(), &length, EVP_md5(), nullptr) !=
            1 ||
        length != idSize) {
        return std::nullopt;
    }
    return std::string(digest.begin(), digest.begin() + idSize);
}

std::string IccProfile::versionText() const {
    return shortDecimal(std::round(version * 10) / 10);
}

} // namespace pelorin::validator
