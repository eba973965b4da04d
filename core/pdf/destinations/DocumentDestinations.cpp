#include "core/pdf/destinations/DocumentDestinations.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <exception>

namespace pelorin {

namespace {

// The value of `key`, or null when `object` is no dictionary.
QPDFObjectHandle member(QPDFObjectHandle object, const std::string& key) {
    return object.isDictionary() ? object.getKey(key) : QPDFObjectHandle::newNull();
}

bool isName(QPDFObjectHandle object, const std::string& name) {
    return object.isName() && object.getName() == name;
}

QPDFObjectHandle firstElement(QPDFObjectHandle array) {
    return array.isArray() && array.getArrayNItems() > 0 ? array.getArrayItem(0)
                                                         : QPDFObjectHandle::newNull();
}

} // namespace

DocumentDestinations::DocumentDestinations(QPDF& document)
    : document_(document), catalog_(document.getRoot()) {}

bool DocumentDestinations::isStructureElement(QPDFObjectHandle object) {
    if (!object.isIndirect() || !object.isDictionary()) {
        return false;
    }
    QPDFObjectHandle type = object.getKey("/Type");
    if (!type.isNull()) {
        return isName(type, "/StructElem");
    }
    return object.getKey("/S").isName() && object.getKey("/P").isDictionary();
}

DestinationTarget DocumentDestinations::ofItem(QPDFObjectHandle item) {
    QPDFObjectHandle destination = member(item, "/Dest");
    return destination.isNull() ? ofAction(member(item, "/A")) : ofDestination(destination);
}

DestinationTarget DocumentDestinations::ofDestination(QPDFObjectHandle destination) {
    DestinationTarget target;
    target.destination = resolved(destination);
    target.inDocument = target.destination.isArray() && target.destination.getArrayNItems() > 0;
    if (QPDFObjectHandle first = firstElement(target.destination); isStructureElement(first)) {
        target.element = first;
    }
    return target;
}

DestinationTarget DocumentDestinations::ofAction(QPDFObjectHandle action) {
    DestinationTarget target;
    if (!isName(member(action, "/S"), "/GoTo")) {
        return target;
    }
    target.destination = resolved(action.getKey("/D"));
    target.inDocument = true;
    if (QPDFObjectHandle first = firstElement(action.getKey("/SD")); isStructureElement(first)) {
        target.element = first;
    }
    return target;
}

QPDFObjectHandle DocumentDestinations::resolved(QPDFObjectHandle destination) {
    QPDFObjectHandle found = destination;
    if (destination.isName()) {
        found = member(member(catalog_, "/Dests"), destination.getName());
    } else if (destination.isString()) {
        found = QPDFObjectHandle::newNull();
        QPDFObjectHandle tree = member(member(catalog_, "/Names"), "/Dests");
        if (tree.isDictionary()) {
            try {
                QPDFNameTreeObjectHelper(tree, document_, false)
                    .findObject(destination.getUTF8Value(), found);
            } catch (const std::exception&) {
                found = QPDFObjectHandle::newNull(); // a damaged tree names nothing
            }
        }
    }
    found = found.isDictionary() ? found.getKey("/D") : found;
    return found.isArray() ? found : QPDFObjectHandle::newNull();
}

} // namespace pelorin
