#include "engine/inspect/ElementAttributes.h"

#include "core/base/PdfText.h"
#include "core/base/Text.h"
#include "engine/inspect/ObjectValues.h"

namespace pelorin::engine::ElementAttributes {

namespace {

// Attribute objects and classes looked at per element; real elements have a handful.
constexpr int maximumEntries = 64;

// The dictionaries of `value`: itself when it is one, else the dictionaries of the array (the
// revision numbers between them are skipped).
std::vector<QPDFObjectHandle> dictionaries(QPDFObjectHandle value) {
    if (value.isDictionary()) {
        return {value};
    }
    std::vector<QPDFObjectHandle> found;
    if (value.isArray()) {
        for (int i = 0; i < value.getArrayNItems() && i < maximumEntries; ++i) {
            if (auto item = value.getArrayItem(i); item.isDictionary()) {
                found.push_back(item);
            }
        }
    }
    return found;
}

std::vector<QPDFObjectHandle> attributeObjects(QPDFObjectHandle element,
                                               QPDFObjectHandle classMap) {
    auto objects = dictionaries(element.getKey("/A"));
    auto classes = element.getKey("/C");
    std::vector<QPDFObjectHandle> names;
    if (classes.isName()) {
        names.push_back(classes);
    } else if (classes.isArray()) {
        for (int i = 0; i < classes.getArrayNItems() && i < maximumEntries; ++i) {
            if (auto item = classes.getArrayItem(i); item.isName()) {
                names.push_back(item);
            }
        }
    }
    for (auto name : names) {
        for (auto& object : dictionaries(ObjectValues::member(classMap, name.getName()))) {
            objects.push_back(std::move(object));
        }
    }
    return objects;
}

bool hasSuffix(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isMathMLFile(QPDFObjectHandle fileSpecification, QPDFObjectHandle embedded) {
    if (ObjectValues::name(ObjectValues::member(embedded.getDict(), "/Subtype")) ==
        "application/mathml+xml") {
        return true;
    }
    for (const auto* key : {"/UF", "/F"}) {
        const auto name = Text::lowercased(ObjectValues::text(fileSpecification.getKey(key)));
        if (hasSuffix(name, ".mml") || hasSuffix(name, ".mathml")) {
            return true;
        }
    }
    return false;
}

} // namespace

QPDFObjectHandle find(QPDFObjectHandle element, QPDFObjectHandle classMap, const std::string& owner,
                      const std::string& key) {
    for (auto object : attributeObjects(element, classMap)) {
        auto ownerName = object.getKey("/O");
        if (ownerName.isName() && ownerName.getName() == owner && object.hasKey(key)) {
            return object.getKey(key);
        }
    }
    return QPDFObjectHandle::newNull();
}

std::optional<std::string> mathml(QPDFObjectHandle element) {
    for (auto fileSpecification : dictionaries(element.getKey("/AF"))) {
        const auto files = fileSpecification.getKey("/EF");
        auto embedded = ObjectValues::member(files, "/UF");
        if (!embedded.isStream()) {
            embedded = ObjectValues::member(files, "/F");
        }
        if (!embedded.isStream() || !isMathMLFile(fileSpecification, embedded)) {
            continue;
        }
        auto data = ObjectValues::streamData(embedded, maximumMathMLBytes);
        if (!data) {
            return std::nullopt;
        }
        return PdfText::wellFormed(std::move(*data));
    }
    return std::nullopt;
}

} // namespace pelorin::engine::ElementAttributes
