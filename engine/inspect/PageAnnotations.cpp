#include "engine/inspect/PageAnnotations.h"

#include "engine/inspect/ColorText.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <cmath>

namespace pelorin::engine {

namespace {

constexpr std::size_t maxAnnotations = 10'000;
constexpr int maxFieldDepth = 32;
constexpr int hiddenFlag = 2;
constexpr int noViewFlag = 32;

double number(QPDFObjectHandle value, double fallback) {
    if (!value.isNumber()) {
        return fallback;
    }
    const double read = value.getNumericValue();
    return std::isfinite(read) ? std::clamp(read, -1e9, 1e9) : fallback;
}

PageRect rectOf(QPDFObjectHandle array) {
    if (!array.isArray() || array.getArrayNItems() != 4) {
        return {};
    }
    const double x0 = number(array.getArrayItem(0), 0);
    const double y0 = number(array.getArrayItem(1), 0);
    const double x1 = number(array.getArrayItem(2), 0);
    const double y1 = number(array.getArrayItem(3), 0);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// PDF text strings as well-formed UTF-8: a string that claims UTF-8 but is not would otherwise
// make the whole reply unwritable.
std::string textOf(QPDFObjectHandle value) {
    return ObjectValues::text(value);
}

std::string objectRef(QPDFObjectHandle object) {
    return Numbers::integer(object.getObjectID()) + " " + Numbers::integer(object.getGeneration());
}

// A link's /A action dictionary or else its /Dest, serialized with its own indirect objects
// named by reference; empty when it has neither.
std::string linkTarget(QPDFObjectHandle annotation) {
    if (auto action = annotation.getKey("/A"); action.isDictionary()) {
        return "/A " + action.unparseResolved();
    }
    if (auto destination = annotation.getKey("/Dest"); !destination.isNull()) {
        return "/Dest " + destination.unparseResolved();
    }
    return {};
}

// The field's name for people (/TU), else its partial name (/T), looked up from the widget
// through its /Parent fields.
std::string fieldName(QPDFObjectHandle widget) {
    std::string partialName;
    auto field = widget;
    for (int depth = 0; depth < maxFieldDepth && field.isDictionary(); ++depth) {
        if (auto label = textOf(field.getKey("/TU")); !label.empty()) {
            return label;
        }
        if (partialName.empty()) {
            partialName = textOf(field.getKey("/T"));
        }
        field = field.getKey("/Parent");
    }
    return partialName;
}

std::optional<std::string> borderColor(QPDFObjectHandle widget) {
    auto appearance = widget.getKey("/MK");
    if (!appearance.isDictionary()) {
        return std::nullopt;
    }
    auto color = appearance.getKey("/BC");
    if (!color.isArray() || color.getArrayNItems() > 4) {
        return std::nullopt;
    }
    std::vector<double> components;
    for (auto& item : color.aitems()) {
        components.push_back(std::clamp(number(item, 0), 0.0, 1.0));
    }
    return ColorText::fromDeviceComponents(components);
}

double borderWidth(QPDFObjectHandle widget) {
    if (auto style = widget.getKey("/BS"); style.isDictionary() && style.hasKey("/W")) {
        return number(style.getKey("/W"), 1);
    }
    if (auto border = widget.getKey("/Border"); border.isArray() && border.getArrayNItems() >= 3) {
        return number(border.getArrayItem(2), 1);
    }
    return 1;
}

std::optional<PageAnnotation::Kind> kindOf(QPDFObjectHandle annotation) {
    auto subtype = annotation.getKey("/Subtype");
    if (subtype.isNameAndEquals("/Link")) {
        return PageAnnotation::Kind::link;
    }
    if (subtype.isNameAndEquals("/Widget")) {
        return PageAnnotation::Kind::widget;
    }
    return std::nullopt;
}

PageAnnotation readAnnotation(QPDFObjectHandle annotation, PageAnnotation::Kind kind) {
    PageAnnotation read;
    read.kind = kind;
    read.rect = rectOf(annotation.getKey("/Rect"));
    auto flags = annotation.getKey("/F");
    const auto flagBits = flags.isInteger() ? flags.getIntValue() : 0;
    read.hidden = (flagBits & (hiddenFlag | noViewFlag)) != 0;
    read.structParent = annotation.getKey("/StructParent").isInteger();
    if (kind == PageAnnotation::Kind::link) {
        read.text = textOf(annotation.getKey("/Contents"));
        read.target = linkTarget(annotation);
    } else {
        read.text = fieldName(annotation);
        read.borderColor = borderColor(annotation);
        read.borderWidth = borderWidth(annotation);
    }
    return read;
}

} // namespace

std::vector<PageAnnotation> readPageAnnotations(QPDFObjectHandle page) {
    std::vector<PageAnnotation> annotations;
    auto list = page.getKey("/Annots");
    if (!list.isArray()) {
        return annotations;
    }
    const auto count =
        std::min(static_cast<std::size_t>(std::max(list.getArrayNItems(), 0)), maxAnnotations);
    for (std::size_t index = 0; index < count; ++index) {
        auto annotation = list.getArrayItem(static_cast<int>(index));
        const auto kind = annotation.isDictionary() ? kindOf(annotation) : std::nullopt;
        if (!kind) {
            continue;
        }
        auto read = readAnnotation(annotation, *kind);
        read.ref = annotation.isIndirect()
                       ? objectRef(annotation)
                       : objectRef(page) + "@" + Numbers::integer(static_cast<std::int64_t>(index));
        annotations.push_back(std::move(read));
    }
    return annotations;
}

} // namespace pelorin::engine
