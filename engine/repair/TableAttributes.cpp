#include "engine/repair/TableAttributes.h"

#include "engine/inspect/ObjectValues.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

namespace pelorin::engine {

namespace {

bool ownedByTable(QPDFObjectHandle attributes) {
    return attributes.isDictionary() && ObjectValues::name(attributes.getKey("/O")) == "Table";
}

} // namespace

// Attribute objects may be shared between elements: an indirect one is copied into this element
// before it changes.
QPDFObjectHandle TableAttributes::owner(bool create) {
    auto attributes = element_.getKey("/A");
    if (ownedByTable(attributes)) {
        if (attributes.isIndirect()) {
            attributes = attributes.shallowCopy();
            element_.replaceKey("/A", attributes);
        }
        return attributes;
    }
    if (attributes.isArray()) {
        for (int index = 0; index < attributes.getArrayNItems(); ++index) {
            auto item = attributes.getArrayItem(index);
            if (ownedByTable(item)) {
                if (item.isIndirect()) {
                    item = item.shallowCopy();
                    attributes.setArrayItem(index, item);
                }
                return item;
            }
        }
    }
    if (!create) {
        return QPDFObjectHandle::newNull();
    }
    auto table = QPDFObjectHandle::newDictionary();
    table.replaceKey("/O", QPDFObjectHandle::newName("/Table"));
    if (attributes.isArray()) {
        attributes.appendItem(table);
    } else if (attributes.isDictionary()) {
        element_.replaceKey("/A", QPDFObjectHandle::newArray({attributes, table}));
    } else {
        element_.replaceKey("/A", table);
    }
    return table;
}

void TableAttributes::remove(const std::string& key) {
    if (auto table = owner(false); table.isDictionary()) {
        table.removeKey(key);
    }
}

void TableAttributes::setScope(const std::string& scope) {
    if (scope.empty()) {
        owner().removeKey("/Scope");
    } else {
        owner().replaceKey("/Scope", ObjectValues::newName(scope));
    }
}

void TableAttributes::setSpan(const std::string& key, std::int64_t span) {
    owner().replaceKey(key, QPDFObjectHandle::newInteger(span));
}

void TableAttributes::setSummary(const std::string& summary) {
    if (summary.empty()) {
        owner().removeKey("/Summary");
    } else {
        owner().replaceKey("/Summary", QPDFObjectHandle::newUnicodeString(summary));
    }
}

std::string TableAttributes::identifierOf(const std::string& nodeId, QPDFObjectHandle cell) {
    if (auto present = cell.getKey("/ID"); present.isString()) {
        return present.getStringValue();
    }
    const std::string identifier = "cell " + nodeId;
    cell.replaceKey("/ID", QPDFObjectHandle::newString(identifier));
    if (cell.isIndirect()) {
        auto root = document_.getRoot().getKey("/StructTreeRoot");
        if (!root.getKey("/IDTree").isDictionary()) {
            root.replaceKey("/IDTree",
                            QPDFNameTreeObjectHelper::newEmpty(document_).getObjectHandle());
        }
        QPDFNameTreeObjectHelper tree(root.getKey("/IDTree"), document_);
        tree.insert(identifier, cell);
    }
    return identifier;
}

void TableAttributes::setHeaders(
    const std::vector<std::pair<std::string, QPDFObjectHandle>>& cells) {
    auto headers = QPDFObjectHandle::newArray();
    for (const auto& [nodeId, cell] : cells) {
        headers.appendItem(QPDFObjectHandle::newString(identifierOf(nodeId, cell)));
    }
    owner().replaceKey("/Headers", headers);
}

} // namespace pelorin::engine
