#include "validator/XmpPredefinedSchemas.h"

#include "validator/XmpNamespaces.h"

#include <array>

namespace pelorin::validator::XmpPredefinedSchemas {

namespace {

constexpr Edition y2005 = Edition::Xmp2005;

// Dublin Core (XMP Specification, 4.2.1).
constexpr Typed dublinCore[] = {
    {"contributor", "Bag ProperName"},
    {"coverage", "Text"},
    {"creator", "Seq ProperName"},
    {"date", "Seq Date"},
    {"description", "Lang Alt"},
    {"format", "MIMEType"},
    {"identifier", "Text"},
    {"language", "Bag Locale"},
    {"publisher", "Bag ProperName"},
    {"relation", "Bag Text"},
    {"rights", "Lang Alt"},
    {"source", "Text"},
    {"subject", "Bag Text"},
    {"title", "Lang Alt"},
    {"type", "Bag Choice"},
};

// XMP Basic. xmp:Rating is Real, as later editions of the XMP Specification type it: the 2005
// edition's closed choice of integers is written "1" and "1.0" alike, and Real admits both.
constexpr Typed xmpBasic[] = {
    {"Advisory", "Bag XPath"},
    {"BaseURL", "URL"},
    {"CreateDate", "Date"},
    {"CreatorTool", "AgentName"},
    {"Identifier", "Bag Text"},
    {"Label", "Text", y2005},
    {"MetadataDate", "Date"},
    {"ModifyDate", "Date"},
    {"Nickname", "Text"},
    {"Rating", "Real", y2005},
    {"Thumbnails", "Alt Thumbnail"},
};

constexpr Typed xmpRights[] = {
    {"Certificate", "URL"},     {"Marked", "Boolean"},   {"Owner", "Bag ProperName"},
    {"UsageTerms", "Lang Alt"}, {"WebStatement", "URL"},
};

// XMP Media Management, with its deprecated properties.
constexpr Typed xmpMediaManagement[] = {
    {"DerivedFrom", "ResourceRef"},
    {"DocumentID", "URI"},
    {"History", "Seq ResourceEvent"},
    {"InstanceID", "URI"},
    {"ManagedFrom", "ResourceRef"},
    {"Manager", "AgentName"},
    {"ManageTo", "URI"},
    {"ManageUI", "URI"},
    {"ManagerVariant", "Text"},
    {"RenditionClass", "RenditionClass"},
    {"RenditionParams", "Text"},
    {"VersionID", "Text"},
    {"Versions", "Seq Version"},
    {"LastURL", "URL"},
    {"RenditionOf", "ResourceRef"},
    {"SaveID", "Integer"},
};

constexpr Typed xmpBasicJobTicket[] = {{"JobRef", "Bag Job"}};

constexpr Typed xmpPagedText[] = {
    {"MaxPageSize", "Dimensions"},     {"NPages", "Integer"},
    {"Fonts", "Bag Font", y2005},      {"Colorants", "Seq Colorant", y2005},
    {"PlateNames", "Seq Text", y2005},
};

constexpr Typed adobePdf[] = {
    {"Keywords", "Text"},
    {"PDFVersion", "Text"},
    {"Producer", "AgentName"},
    {"Trapped", "Boolean", y2005},
};

constexpr Typed photoshop[] = {
    {"AuthorsPosition", "Text"},
    {"CaptionWriter", "ProperName"},
    {"Category", "Text"},
    {"City", "Text"},
    {"Country", "Text"},
    {"Credit", "Text"},
    {"DateCreated", "Date"},
    {"Headline", "Text"},
    {"History", "Text", y2005},
    {"Instructions", "Text"},
    {"Source", "Text"},
    {"State", "Text"},
    {"SupplementalCategories", "Text", Edition::Xmp2004, Edition::Xmp2004},
    {"SupplementalCategories", "Bag Text", y2005},
    {"TransmissionReference", "Text"},
    {"Urgency", "Integer"},
};

// Camera Raw, which the XMP Specification describes from its 2005 edition.
constexpr Typed cameraRaw[] = {
    {"AutoBrightness", "Boolean", y2005},
    {"AutoContrast", "Boolean", y2005},
    {"AutoExposure", "Boolean", y2005},
    {"AutoShadows", "Boolean", y2005},
    {"BlueHue", "Integer", y2005},
    {"BlueSaturation", "Integer", y2005},
    {"Brightness", "Integer", y2005},
    {"CameraProfile", "Text", y2005},
    {"ChromaticAberrationB", "Integer", y2005},
    {"ChromaticAberrationR", "Integer", y2005},
    {"ColorNoiseReduction", "Integer", y2005},
    {"Contrast", "Integer", y2005},
    {"CropTop", "Real", y2005},
    {"CropLeft", "Real", y2005},
    {"CropBottom", "Real", y2005},
    {"CropRight", "Real", y2005},
    {"CropAngle", "Real", y2005},
    {"CropWidth", "Real", y2005},
    {"CropHeight", "Real", y2005},
    {"CropUnits", "Integer", y2005},
    {"Exposure", "Real", y2005},
    {"GreenHue", "Integer", y2005},
    {"GreenSaturation", "Integer", y2005},
    {"HasCrop", "Boolean", y2005},
    {"HasSettings", "Boolean", y2005},
    {"LuminanceSmoothing", "Integer", y2005},
    {"RawFileName", "Text", y2005},
    {"RedHue", "Integer", y2005},
    {"RedSaturation", "Integer", y2005},
    {"Saturation", "Integer", y2005},
    {"Shadows", "Integer", y2005},
    {"ShadowTint", "Integer", y2005},
    {"Sharpness", "Integer", y2005},
    {"Temperature", "Integer", y2005},
    {"Tint", "Integer", y2005},
    {"ToneCurve", "Seq Text", y2005},
    {"ToneCurveName", "Choice", y2005},
    {"Version", "Text", y2005},
    {"VignetteAmount", "Integer", y2005},
    {"VignetteMidpoint", "Integer", y2005},
    {"WhiteBalance", "Choice", y2005},
};

// EXIF schema for TIFF properties.
constexpr Typed tiff[] = {
    {"ImageWidth", "Integer"},
    {"ImageLength", "Integer"},
    {"BitsPerSample", "Seq Integer"},
    {"Compression", "Integer"},
    {"PhotometricInterpretation", "Integer"},
    {"Orientation", "Integer"},
    {"SamplesPerPixel", "Integer"},
    {"PlanarConfiguration", "Integer"},
    {"YCbCrSubSampling", "Seq Integer"},
    {"YCbCrPositioning", "Integer"},
    {"XResolution", "Rational"},
    {"YResolution", "Rational"},
    {"ResolutionUnit", "Integer"},
    {"TransferFunction", "Seq Integer"},
    {"WhitePoint", "Seq Rational"},
    {"PrimaryChromaticities", "Seq Rational"},
    {"YCbCrCoefficients", "Seq Rational"},
    {"ReferenceBlackWhite", "Seq Rational"},
    {"DateTime", "Date"},
    {"ImageDescription", "Lang Alt"},
    {"Make", "ProperName"},
    {"Model", "ProperName"},
    {"Software", "AgentName"},
    {"Artist", "ProperName"},
    {"Copyright", "Lang Alt"},
};

// EXIF schema for EXIF-specific properties.
constexpr Typed exif[] = {
    {"ExifVersion", "Choice"},
    {"FlashpixVersion", "Choice"},
    {"ColorSpace", "Integer"},
    {"ComponentsConfiguration", "Seq Integer"},
    {"CompressedBitsPerPixel", "Rational"},
    {"PixelXDimension", "Integer"},
    {"PixelYDimension", "Integer"},
    {"UserComment", "Lang Alt"},
    {"RelatedSoundFile", "Text"},
    {"DateTimeOriginal", "Date"},
    {"DateTimeDigitized", "Date"},
    {"ExposureTime", "Rational"},
    {"FNumber", "Rational"},
    {"ExposureProgram", "Integer"},
    {"SpectralSensitivity", "Text"},
    {"ISOSpeedRatings", "Seq Integer"},
    {"OECF", "OECF/SFR"},
    {"ShutterSpeedValue", "Rational"},
    {"ApertureValue", "Rational"},
    {"BrightnessValue", "Rational"},
    {"ExposureBiasValue", "Rational"},
    {"MaxApertureValue", "Rational"},
    {"SubjectDistance", "Rational"},
    {"MeteringMode", "Integer"},
    {"LightSource", "Integer"},
    {"Flash", "Flash"},
    {"FocalLength", "Rational"},
    {"SubjectArea", "Seq Integer"},
    {"FlashEnergy", "Rational"},
    {"SpatialFrequencyResponse", "OECF/SFR"},
    {"FocalPlaneXResolution", "Rational"},
    {"FocalPlaneYResolution", "Rational"},
    {"FocalPlaneResolutionUnit", "Integer"},
    {"SubjectLocation", "Seq Integer"},
    {"ExposureIndex", "Rational"},
    {"SensingMethod", "Integer"},
    {"FileSource", "Integer"},
    {"SceneType", "Integer"},
    {"CFAPattern", "CFAPattern"},
    {"CustomRendered", "Integer"},
    {"ExposureMode", "Integer"},
    {"WhiteBalance", "Integer"},
    {"DigitalZoomRatio", "Rational"},
    {"FocalLengthIn35mmFilm", "Integer"},
    {"SceneCaptureType", "Integer"},
    {"GainControl", "Integer"},
    {"Contrast", "Integer"},
    {"Saturation", "Integer"},
    {"Sharpness", "Integer"},
    {"DeviceSettingDescription", "DeviceSettings"},
    {"SubjectDistanceRange", "Integer"},
    {"ImageUniqueID", "Text"},
    {"GPSVersionID", "Text"},
    {"GPSLatitude", "GPSCoordinate"},
    {"GPSLongitude", "GPSCoordinate"},
    {"GPSAltitudeRef", "Integer"},
    {"GPSAltitude", "Rational"},
    {"GPSTimeStamp", "Date"},
    {"GPSSatellites", "Text"},
    {"GPSStatus", "Choice"},
    {"GPSMeasureMode", "Integer"},
    {"GPSDOP", "Rational"},
    {"GPSSpeedRef", "Choice"},
    {"GPSSpeed", "Rational"},
    {"GPSTrackRef", "Choice"},
    {"GPSTrack", "Rational"},
    {"GPSImgDirectionRef", "Choice"},
    {"GPSImgDirection", "Rational"},
    {"GPSMapDatum", "Text"},
    {"GPSDestLatitude", "GPSCoordinate"},
    {"GPSDestLongitude", "GPSCoordinate"},
    {"GPSDestBearingRef", "Choice"},
    {"GPSDestBearing", "Rational"},
    {"GPSDestDistanceRef", "Choice"},
    {"GPSDestDistance", "Rational"},
    {"GPSProcessingMethod", "Text"},
    {"GPSAreaInformation", "Text"},
    {"GPSDifferential", "Integer"},
};

// EXIF schema for additional EXIF properties.
constexpr Typed exifAux[] = {{"Lens", "Text", y2005}, {"SerialNumber", "Text", y2005}};

// XMP Dynamic Media.
constexpr Typed dynamicMedia[] = {
    {"projectRef", "ProjectLink", y2005},
    {"videoFrameRate", "Choice", y2005},
    {"videoFrameSize", "Dimensions", y2005},
    {"videoPixelAspectRatio", "Rational", y2005},
    {"videoPixelDepth", "Choice", y2005},
    {"videoColorSpace", "Choice", y2005},
    {"videoAlphaMode", "Choice", y2005},
    {"videoAlphaPremultipleColor", "Colorant", y2005},
    {"videoAlphaUnityIsTransparent", "Boolean", y2005},
    {"videoCompressor", "Text", y2005},
    {"videoFieldOrder", "Choice", y2005},
    {"pullDown", "Choice", y2005},
    {"audioSampleRate", "Integer", y2005},
    {"audioSampleType", "Choice", y2005},
    {"audioChannelType", "Choice", y2005},
    {"audioCompressor", "Text", y2005},
    {"speakerPlacement", "Text", y2005},
    {"fileDataRate", "Rational", y2005},
    {"tapeName", "Text", y2005},
    {"altTapeName", "Text", y2005},
    {"startTimecode", "Timecode", y2005},
    {"altTimecode", "Timecode", y2005},
    {"duration", "Time", y2005},
    {"scene", "Choice", y2005},
    {"shotName", "Text", y2005},
    {"shotDate", "Date", y2005},
    {"shotLocation", "Text", y2005},
    {"logComment", "Text", y2005},
    {"markers", "Seq Marker", y2005},
    {"contributedMedia", "Bag Media", y2005},
    {"absPeakAudioFilePath", "URI", y2005},
    {"relativePeakAudioFilePath", "URI", y2005},
    {"videoModDate", "Date", y2005},
    {"audioModDate", "Date", y2005},
    {"metadataModDate", "Date", y2005},
    {"artist", "Text", y2005},
    {"album", "Text", y2005},
    {"trackNumber", "Integer", y2005},
    {"genre", "Text", y2005},
    {"copyright", "Text", y2005},
    {"releaseDate", "Date", y2005},
    {"composer", "Text", y2005},
    {"engineer", "Text", y2005},
    {"tempo", "Real", y2005},
    {"instrument", "Text", y2005},
    {"introTime", "Time", y2005},
    {"outCue", "Time", y2005},
    {"relativeTimestamp", "Time", y2005},
    {"loop", "Boolean", y2005},
    {"numberOfBeats", "Real", y2005},
    {"key", "Choice", y2005},
    {"stretchMode", "Choice", y2005},
    {"timeScaleParams", "TimeScaleStretch", y2005},
    {"resampleParams", "ResampleStretch", y2005},
    {"beatSpliceParams", "BeatSpliceStretch", y2005},
    {"timeSignature", "Choice", y2005},
    {"scaleType", "Choice", y2005},
};

// The PDF/A identification schema (ISO 19005-1, 6.7.11; ISO 19005-2, 6.6.4) and the extension
// schema container (ISO 19005-1, 6.7.8). The corrigendum property came with ISO 19005-2: the
// PDF/A-1 schema has only part, conformance and amd.
constexpr Typed pdfaIdentification[] = {
    {"part", "Integer"}, {"conformance", "Text"}, {"amd", "Text"}, {"corr", "Text", y2005}};
constexpr Typed pdfaExtension[] = {{"schemas", extensionSchemasType}};

struct Schema {
    std::string_view namespaceUri;
    std::span<const Typed> properties;
};

constexpr std::string_view dynamicMediaUri = "http://ns.adobe.com/xmp/1.0/DynamicMedia/";
constexpr std::string_view exifUri = "http://ns.adobe.com/exif/1.0/";

constexpr std::array<Schema, 15> schemas{{
    {XmpNamespaces::dc, dublinCore},
    {XmpNamespaces::xmp, xmpBasic},
    {"http://ns.adobe.com/xap/1.0/rights/", xmpRights},
    {"http://ns.adobe.com/xap/1.0/mm/", xmpMediaManagement},
    {"http://ns.adobe.com/xap/1.0/bj/", xmpBasicJobTicket},
    {"http://ns.adobe.com/xap/1.0/t/pg/", xmpPagedText},
    {XmpNamespaces::pdf, adobePdf},
    {"http://ns.adobe.com/photoshop/1.0/", photoshop},
    {"http://ns.adobe.com/camera-raw-settings/1.0/", cameraRaw},
    {"http://ns.adobe.com/tiff/1.0/", tiff},
    {exifUri, exif},
    {"http://ns.adobe.com/exif/1.0/aux/", exifAux},
    {dynamicMediaUri, dynamicMedia},
    {XmpNamespaces::pdfaId, pdfaIdentification},
    {XmpNamespaces::pdfaExtension, pdfaExtension},
}};

// The structured value types (XMP Specification, 4.3).
constexpr Typed dimensions[] = {{"w", "Real"}, {"h", "Real"}, {"unit", "Choice"}};
constexpr Typed thumbnail[] = {
    {"height", "Integer"}, {"width", "Integer"}, {"format", "Choice"}, {"image", "Text"}};
constexpr Typed resourceEvent[] = {{"action", "Choice"},
                                   {"instanceID", "URI"},
                                   {"parameters", "Text"},
                                   {"softwareAgent", "AgentName"},
                                   {"when", "Date"}};
constexpr Typed resourceRef[] = {
    {"instanceID", "URI"},       {"documentID", "URI"},
    {"versionID", "Text"},       {"renditionClass", "RenditionClass"},
    {"renditionParams", "Text"}, {"manager", "AgentName"},
    {"managerVariant", "Text"},  {"manageTo", "URI"},
    {"manageUI", "URI"},
};
constexpr Typed version[] = {{"comments", "Text"},
                             {"event", "ResourceEvent"},
                             {"modifyDate", "Date"},
                             {"modifier", "ProperName"},
                             {"version", "Text"}};
constexpr Typed job[] = {{"name", "Text"}, {"id", "Text"}, {"url", "URL"}};
constexpr Typed font[] = {
    {"fontName", "Text"},     {"fontFamily", "Text"},         {"fontFace", "Text"},
    {"fontType", "Choice"},   {"versionString", "Text"},      {"composite", "Boolean"},
    {"fontFileName", "Text"}, {"childFontFiles", "Seq Text"},
};
constexpr Typed colorant[] = {
    {"swatchName", "Text"}, {"mode", "Choice"},  {"type", "Choice"}, {"cyan", "Real"},
    {"magenta", "Real"},    {"yellow", "Real"},  {"black", "Real"},  {"red", "Integer"},
    {"green", "Integer"},   {"blue", "Integer"}, {"L", "Real"},      {"A", "Integer"},
    {"B", "Integer"},
};
constexpr Typed projectLink[] = {{"type", "Choice"}, {"path", "URI"}};
constexpr Typed time[] = {{"value", "Integer"}, {"scale", "Rational"}};
constexpr Typed timecode[] = {{"timeValue", "Text"}, {"timeFormat", "Choice"}};
constexpr Typed marker[] = {{"startTime", "Time"}, {"duration", "Time"}, {"comment", "Text"},
                            {"name", "Text"},      {"location", "URI"},  {"target", "Text"},
                            {"type", "Choice"}};
constexpr Typed media[] = {{"path", "URI"},      {"track", "Text"},      {"startTime", "Time"},
                           {"duration", "Time"}, {"managed", "Boolean"}, {"webStatement", "URI"}};
constexpr Typed beatSpliceStretch[] = {
    {"useFileBeatsMarker", "Boolean"}, {"riseInDecibel", "Real"}, {"riseInTimeDuration", "Time"}};
constexpr Typed resampleStretch[] = {{"quality", "Choice"}};
constexpr Typed timeScaleStretch[] = {
    {"quality", "Choice"}, {"frameSize", "Real"}, {"frameOverlappingPercentage", "Real"}};
constexpr Typed flash[] = {{"Fired", "Boolean"},
                           {"Return", "Integer"},
                           {"Mode", "Integer"},
                           {"Function", "Boolean"},
                           {"RedEyeMode", "Boolean"}};
constexpr Typed oecf[] = {
    {"Columns", "Integer"}, {"Rows", "Integer"}, {"Names", "Seq Text"}, {"Values", "Seq Rational"}};
constexpr Typed cfaPattern[] = {
    {"Columns", "Integer"}, {"Rows", "Integer"}, {"Values", "Seq Integer"}};
constexpr Typed deviceSettings[] = {
    {"Columns", "Integer"}, {"Rows", "Integer"}, {"Settings", "Seq Text"}};

constexpr std::array<Structure, 20> structures{{
    {"Dimensions", "http://ns.adobe.com/xap/1.0/sType/Dimensions#", dimensions},
    {"Thumbnail", "http://ns.adobe.com/xap/1.0/g/img/", thumbnail},
    {"ResourceEvent", "http://ns.adobe.com/xap/1.0/sType/ResourceEvent#", resourceEvent},
    {"ResourceRef", "http://ns.adobe.com/xap/1.0/sType/ResourceRef#", resourceRef},
    {"Version", "http://ns.adobe.com/xap/1.0/sType/Version#", version},
    {"Job", "http://ns.adobe.com/xap/1.0/sType/Job#", job},
    {"Font", "http://ns.adobe.com/xap/1.0/sType/Font#", font},
    {"Colorant", "http://ns.adobe.com/xap/1.0/g/", colorant},
    {"ProjectLink", dynamicMediaUri, projectLink},
    {"Time", dynamicMediaUri, time},
    {"Timecode", dynamicMediaUri, timecode},
    {"Marker", dynamicMediaUri, marker},
    {"Media", dynamicMediaUri, media},
    {"BeatSpliceStretch", dynamicMediaUri, beatSpliceStretch},
    {"ResampleStretch", dynamicMediaUri, resampleStretch},
    {"TimeScaleStretch", dynamicMediaUri, timeScaleStretch},
    {"Flash", exifUri, flash},
    {"OECF/SFR", exifUri, oecf},
    {"CFAPattern", exifUri, cfaPattern},
    {"DeviceSettings", exifUri, deviceSettings},
}};

} // namespace

std::optional<std::string_view> propertyType(std::string_view namespaceUri, std::string_view name,
                                             Edition edition) {
    for (const Schema& schema : schemas) {
        if (schema.namespaceUri != namespaceUri) {
            continue;
        }
        for (const Typed& property : schema.properties) {
            if (property.name == name && property.since <= edition && edition <= property.until) {
                return property.type;
            }
        }
    }
    return std::nullopt;
}

const Structure* structure(std::string_view type) {
    for (const Structure& candidate : structures) {
        if (candidate.type == type) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace pelorin::validator::XmpPredefinedSchemas
