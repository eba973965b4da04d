#include "validator/ColourSpace.h"

#include "validator/IccProfile.h"
#include "validator/PdfObjects.h"

#include <map>

namespace pelorin::validator {

namespace {

// The abbreviated family names inline images may use.
std::string expanded(const std::string& name) {
    static const std::map<std::string, std::string> abbreviations = {
        {"G", "DeviceGray"}, {"RGB", "DeviceRGB"}, {"CMYK", "DeviceCMYK"}, {"I", "Indexed"}};
    auto found = abbreviations.find(name);
    return found == abbreviations.end() ? name : found->second;
}

QPDFObjectHandle item(QPDFObjectHandle array, int index) {
    return array.isArray() && array.getArrayNItems() > index ? array.getArrayItem(index)
                                                             : QPDFObjectHandle::newNull();
}

} // namespace

std::string ColourSpace::family(QPDFObjectHandle space) {
    std::optional<std::string> name = PdfObjects::name(space.isArray() ? item(space, 0) : space);
    return name ? expanded(*name) : std::string();
}

QPDFObjectHandle ColourSpace::underlying(QPDFObjectHandle space) {
    const std::string kind = family(space);
    if (kind == "Indexed" || kind == "Pattern") {
        return item(space, 1);
    }
    if (kind == "Separation" || kind == "DeviceN") {
        return item(space, 2);
    }
    return QPDFObjectHandle::newNull();
}

QPDFObjectHandle ColourSpace::iccProfile(QPDFObjectHandle space) {
    QPDFObjectHandle profile =
        family(space) == "ICCBased" ? item(space, 1) : QPDFObjectHandle::newNull();
    return profile.isStream() ? profile : QPDFObjectHandle::newNull();
}

std::string ColourSpace::blendingKind(QPDFObjectHandle space) {
    QPDFObjectHandle profile = iccProfile(space);
    if (profile.isNull()) {
        return family(space);
    }
    std::optional<std::string> data = PdfObjects::streamData(profile);
    std::optional<IccProfile> header = data ? IccProfile::read(*data) : std::nullopt;
    return header ? header->colourSpace : "null";
}

} // namespace pelorin::validator
