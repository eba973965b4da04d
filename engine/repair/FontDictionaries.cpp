#include "engine/repair/FontDictionaries.h"

#include "engine/inspect/ObjectValues.h"
#include "engine/repair/ObjectReference.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace pelorin::engine {

QPDFObjectHandle fontDictionaryOf(QPDF& document, std::string_view id) {
    const auto slash = id.find(" /");
    const auto reference = parseReference(id.substr(0, slash));
    if (!reference) {
        return QPDFObjectHandle::newNull();
    }
    auto object = document.getObject(*reference);
    if (slash == std::string_view::npos) {
        return object.isDictionary() ? object : QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle resources;
    if (object.isPageObject()) {
        resources = QPDFPageObjectHelper(object).getAttribute("/Resources", false);
    } else if (object.isFormXObject()) {
        resources = object.getDict().getKey("/Resources");
    }
    auto font = ObjectValues::member(ObjectValues::member(resources, "/Font"),
                                     "/" + std::string(id.substr(slash + 2)));
    return font.isDictionary() ? font : QPDFObjectHandle::newNull();
}

} // namespace pelorin::engine
