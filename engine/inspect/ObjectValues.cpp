#include "engine/inspect/ObjectValues.h"

#include "core/base/PdfText.h"
#include "core/base/Text.h"
#include "core/pdf/BoundedSink.h"
#include "engine/inspect/Numbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelorin::engine::ObjectValues {

namespace {

constexpr double coordinateLimit = 1e9;

double coordinate(QPDFObjectHandle value) {
    const double read = value.getNumericValue();
    return std::isfinite(read) ? std::clamp(read, -coordinateLimit, coordinateLimit) : 0.0;
}

} // namespace

std::string text(QPDFObjectHandle value) {
    if (!value.isString()) {
        return {};
    }
    return PdfText::wellFormed(value.getUTF8Value());
}

std::string name(QPDFObjectHandle value) {
    if (!value.isName()) {
        return {};
    }
    const auto written = value.getName();
    return written.empty() ? written : PdfText::nameText(std::string_view(written).substr(1));
}

QPDFObjectHandle newName(std::string_view text) {
    return QPDFObjectHandle::newName("/" + PdfText::nameBytes(text));
}

std::optional<std::int64_t> integer(QPDFObjectHandle value) {
    if (!value.isInteger()) {
        return std::nullopt;
    }
    return value.getIntValue();
}

std::string reference(QPDFObjectHandle object) {
    return object.isIndirect() ? reference(object.getObjGen()) : std::string();
}

std::string reference(QPDFObjGen objectGeneration) {
    return Numbers::integer(objectGeneration.getObj()) + " " +
           Numbers::integer(objectGeneration.getGen());
}

std::optional<std::array<double, 4>> rectangle(QPDFObjectHandle value) {
    if (!value.isArray() || value.getArrayNItems() != 4) {
        return std::nullopt;
    }
    std::array<double, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        auto item = value.getArrayItem(i);
        if (!item.isNumber()) {
            return std::nullopt;
        }
        corners[static_cast<std::size_t>(i)] = coordinate(item);
    }
    return std::array<double, 4>{std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
                                 std::max(corners[0], corners[2]),
                                 std::max(corners[1], corners[3])};
}

std::optional<std::string> streamData(QPDFObjectHandle object, std::size_t limit) {
    if (!object.isStream()) {
        return std::nullopt;
    }
    BoundedSink sink(limit);
    bool decoded = false;
    bool filtered = false;
    try {
        decoded = object.pipeStreamData(&sink, &filtered, 0, qpdf_dl_generalized, true);
    } catch (const std::exception&) {
        decoded = false;
    }
    if (!decoded || !filtered || sink.overflowed()) {
        return std::nullopt;
    }
    return sink.take();
}

QPDFObjectHandle member(QPDFObjectHandle object, const std::string& key) {
    return object.isDictionary() ? object.getKey(key) : QPDFObjectHandle::newNull();
}

} // namespace pelorin::engine::ObjectValues
