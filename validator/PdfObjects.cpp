/*
 * Reads values from qpdf objects by testing the kind first and calling the typed getter only once
 * the test holds. The readers that take a key go through get, which turns a missing key or a wrong
 * container into a null object; the null then fails the kind test and comes out as nothing.
 */
#include "validator/PdfObjects.h"

#include "validator/Decimal.h"

namespace pelorin::validator::PdfObjects {

QPDFObjectHandle get(QPDFObjectHandle object, std::string_view key) {
    // A stream is not a dictionary to qpdf, so its dictionary is taken first; without this, keys
    // of a stream would read as null.
    if (object.isStream()) {
        object = object.getDict();
    }
    if (!object.isDictionary()) {
        return QPDFObjectHandle::newNull();
    }
    return object.getKey(std::string(key));
}

// A key whose value is null counts as absent.
bool has(QPDFObjectHandle object, std::string_view key) {
    return !get(object, key).isNull();
}

std::optional<std::string> name(QPDFObjectHandle object) {
    if (!object.isName()) {
        return std::nullopt;
    }
    std::string value = object.getName();
    // qpdf keeps the slash in a name: "/Figure" becomes "Figure".
    return value.empty() ? value : value.substr(1);
}

std::optional<std::string> nameAt(QPDFObjectHandle object, std::string_view key) {
    return name(get(object, key));
}

std::optional<std::string> text(QPDFObjectHandle object) {
    if (!object.isString()) {
        return std::nullopt;
    }
    return object.getUTF8Value();
}

std::optional<std::string> textAt(QPDFObjectHandle object, std::string_view key) {
    return text(get(object, key));
}

std::optional<long long> integerAt(QPDFObjectHandle object, std::string_view key) {
    QPDFObjectHandle value = get(object, key);
    if (!value.isInteger()) {
        return std::nullopt;
    }
    return value.getIntValue();
}

std::optional<bool> booleanAt(QPDFObjectHandle object, std::string_view key) {
    QPDFObjectHandle value = get(object, key);
    if (!value.isBool()) {
        return std::nullopt;
    }
    return value.getBoolValue();
}

std::optional<std::string> streamData(QPDFObjectHandle stream) {
    if (!stream.isStream()) {
        return std::nullopt;
    }
    // The generalized level decodes general-purpose filters such as Flate. qpdf throws for data it
    // cannot decode to that level, and the caller then gets nothing.
    try {
        auto buffer = stream.getStreamData(qpdf_dl_generalized);
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string label(QPDFObjectHandle object, std::string_view type) {
    std::string result = "(";
    if (object.isIndirect()) {
        QPDFObjGen id = object.getObjGen();
        result += decimal(id.getObj()) + " " + decimal(id.getGen()) + " obj ";
    }
    result += type;
    result += ")";
    return result;
}

} // namespace pelorin::validator::PdfObjects
