#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string_view>

class QPDF;

namespace pelorin::engine {

// The font dictionary an inspection's font id names (ContentIds): the object "<obj> <gen>", or
// for a direct font dictionary "<obj> <gen> /<name>", the entry <name> under /Font in the
// resources of that page (inherited ones included) or form XObject. Changing the handle changes
// the dictionary where it lies. A null object when the id names no font dictionary.
QPDFObjectHandle fontDictionaryOf(QPDF& document, std::string_view id);

} // namespace pelorin::engine
