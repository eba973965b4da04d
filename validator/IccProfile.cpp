#include "validator/IccProfile.h"

#include "validator/Decimal.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

std::optional<std::string> IccProfile::identifier(const std::string& data) {
    return withProfile<std::string>(data, [](cmsHPROFILE handle) -> std::optional<std::string> {
        cmsUInt8Number id[16] = {};
        cmsGetHeaderProfileID(handle, id);
        if (std::all_of(std::begin(id), std::end(id),
                        [](cmsUInt8Number byte) { return byte == 0; }) &&
            !cmsMD5computeID(handle)) {
            return std::nullopt;
        }
        cmsGetHeaderProfileID(handle, id);
        return std::string(std::begin(id), std::end(id));
    });
}

std::string IccProfile::versionText() const {
    return shortDecimal(std::round(version * 10) / 10);
}

} // namespace pelorin::validator
