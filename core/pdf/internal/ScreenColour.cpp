#include "core/pdf/internal/ScreenColour.h"

#include <PDFDoc.h>

#include <Dict.h>
#include <GfxState.h>
#include <Stream.h>
#include <XRef.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <vector>

namespace pelorin {

namespace {

// The steps in which the output intent's profile is read, as Poppler reads it.
constexpr int profileReadSize = 65536;
// Colorants and tone curves this close to sRGB's differ from it by far less than one step of
// an 8-bit colour.
constexpr double colorantTolerance = 0.0005;
constexpr double curveTolerance = 0.5 / 255;

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

Profile openProfile(void* handle) {
    return {handle, &cmsCloseProfile};
}

// The single output intent's destination profile, as Poppler would read it.
Profile intentProfile(const Object& catalog) {
    const Object intents = catalog.getDict()->lookup("OutputIntents");
    if (!intents.isArray() || intents.arrayGetLength() != 1) {
        return openProfile(nullptr);
    }
    const Object intent = intents.arrayGet(0);
    if (!intent.isDict()) {
        return openProfile(nullptr);
    }
    Object profile = intent.dictLookup("DestOutputProfile");
    if (!profile.isStream()) {
        return openProfile(nullptr);
    }
    const std::vector<unsigned char> bytes =
        profile.getStream()->toUnsignedChars(profileReadSize, profileReadSize);
    return openProfile(
        cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

bool sameColorant(cmsHPROFILE profile, cmsHPROFILE reference, cmsTagSignature tag) {
    const auto* colorant = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
    const auto* expected = static_cast<const cmsCIEXYZ*>(cmsReadTag(reference, tag));
    return colorant && expected && std::abs(colorant->X - expected->X) < colorantTolerance &&
           std::abs(colorant->Y - expected->Y) < colorantTolerance &&
           std::abs(colorant->Z - expected->Z) < colorantTolerance;
}

bool sameCurve(cmsHPROFILE profile, cmsHPROFILE reference, cmsTagSignature tag) {
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
    const auto* expected = static_cast<const cmsToneCurve*>(cmsReadTag(reference, tag));
    if (!curve || !expected) {
        return false;
    }
    for (int step = 0; step <= 255; ++step) {
        const auto input = static_cast<cmsFloat32Number>(step / 255.0);
        if (std::abs(cmsEvalToneCurveFloat(curve, input) - cmsEvalToneCurveFloat(expected, input)) >
            curveTolerance) {
            return false;
        }
    }
    return true;
}

// An RGB matrix-and-curves profile whose colorants and tone curves are sRGB's.
bool isSRGB(cmsHPROFILE profile, cmsHPROFILE reference) {
    if (!profile || cmsGetColorSpace(profile) != cmsSigRgbData) {
        return false;
    }
    constexpr std::array colorants{cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                   cmsSigBlueColorantTag};
    constexpr std::array curves{cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (!sameColorant(profile, reference, colorants[channel]) ||
            !sameCurve(profile, reference, curves[channel])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<void> screenDisplayProfile(PDFDoc& document) {
    XRef* xref = document.getXRef();
    const Ref root{xref->getRootNum(), xref->getRootGen()};
    if (root.num <= 0 || root.num >= xref->getNumObjects()) {
        return {};
    }
    const Object catalog = xref->fetch(root);
    if (!catalog.isDict() || !catalog.getDict()->hasKey("OutputIntents")) {
        return {};
    }
    GfxLCMSProfilePtr sRGB = make_GfxLCMSProfilePtr(cmsCreate_sRGBProfile());
    if (!isSRGB(intentProfile(catalog).get(), sRGB.get())) {
        return {};
    }
    Dict* screenCatalog = catalog.getDict()->copy(xref);
    screenCatalog->remove("OutputIntents");
    const Object replacement(screenCatalog);
    xref->setModifiedObject(&replacement, root);
    return sRGB;
}

} // namespace pelorin
