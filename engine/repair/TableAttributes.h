#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QPDF;

namespace pelorin::engine {

// The Table attributes of one structure element (/A entries with /O /Table): a header cell's
// /Scope, a cell's /RowSpan and /ColSpan and its /Headers. The attribute dictionary is created
// on first use and added beside the element's other attribute objects.
class TableAttributes {
public:
    TableAttributes(QPDF& document, QPDFObjectHandle element)
        : document_(document), element_(element) {}

    // "Row", "Column" or "Both"; the empty text removes the scope.
    void setScope(const std::string& scope);
    void setSpan(const std::string& key, std::int64_t span);
    // Removes one entry of the Table attributes, when the element has them.
    void remove(const std::string& key);
    // The table's /Summary; the empty text removes it.
    void setSummary(const std::string& summary);
    // The header cells by node id and element. Each gets an element identifier (/ID) when it has
    // none, listed in the structure tree's /IDTree when the cell is an object of its own.
    void setHeaders(const std::vector<std::pair<std::string, QPDFObjectHandle>>& cells);

private:
    // The Table attribute dictionary; when the element has none, a new one or (without
    // `create`) null.
    QPDFObjectHandle owner(bool create = true);
    std::string identifierOf(const std::string& nodeId, QPDFObjectHandle cell);

    QPDF& document_;
    QPDFObjectHandle element_;
};

} // namespace pelorin::engine
