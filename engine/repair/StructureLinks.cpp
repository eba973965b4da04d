#include "engine/repair/StructureLinks.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine::StructureLinks {

QPDFObjectHandle markReference(QPDFObjectHandle page, std::int64_t mcid, QPDFObjectHandle stream) {
    auto reference = QPDFObjectHandle::newDictionary();
    reference.replaceKey("/Type", QPDFObjectHandle::newName("/MCR"));
    reference.replaceKey("/Pg", page);
    if (!stream.isNull()) {
        reference.replaceKey("/Stm", stream);
    }
    reference.replaceKey("/MCID", QPDFObjectHandle::newInteger(mcid));
    return reference;
}

QPDFObjectHandle objectReference(QPDFObjectHandle annotation, QPDFObjectHandle page) {
    auto reference = QPDFObjectHandle::newDictionary();
    reference.replaceKey("/Type", QPDFObjectHandle::newName("/OBJR"));
    reference.replaceKey("/Obj", annotation);
    if (!page.isNull()) {
        reference.replaceKey("/Pg", page);
    }
    return reference;
}

void finish(QPDF& document, QPDFObjectHandle root, const std::map<int, QPDFObjectHandle>& entries,
            int nextKey) {
    auto numbers = QPDFObjectHandle::newArray();
    for (auto [key, value] : entries) {
        numbers.appendItem(QPDFObjectHandle::newInteger(key));
        numbers.appendItem(value.isArray() ? document.makeIndirectObject(value) : value);
    }
    auto tree = QPDFObjectHandle::newDictionary();
    tree.replaceKey("/Nums", numbers);
    root.replaceKey("/ParentTree", document.makeIndirectObject(tree));
    root.replaceKey("/ParentTreeNextKey", QPDFObjectHandle::newInteger(nextKey));
    auto catalog = document.getRoot();
    catalog.replaceKey("/StructTreeRoot", root);
    auto markInfo = QPDFObjectHandle::newDictionary();
    markInfo.replaceKey("/Marked", QPDFObjectHandle::newBool(true));
    catalog.replaceKey("/MarkInfo", markInfo);
}

} // namespace pelorin::engine::StructureLinks
