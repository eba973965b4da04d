#include "engine/repair/PlanAttributes.h"

#include "core/base/LocalError.h"
#include "engine/repair/TableAttributes.h"

namespace pelorin::engine::PlanAttributes {

namespace {

const std::string unknownElement =
    "The new tag structure names a parent or header cell that is not in the plan.";

void setText(QPDFObjectHandle element, const std::string& key,
             const std::optional<std::string>& text) {
    if (!text) {
        return;
    }
    if (text->empty()) {
        element.removeKey(key);
    } else {
        element.replaceKey(key, QPDFObjectHandle::newUnicodeString(*text));
    }
}

void setSpan(TableAttributes& table, const std::string& key, std::optional<std::int64_t> span) {
    if (span && *span != 1) {
        table.setSpan(key, *span);
    } else if (span) {
        table.remove(key);
    }
}

} // namespace

QPDFObjectHandle elementOf(const TagElements& elements, const std::string& id) {
    const auto found = elements.find(id);
    if (found == elements.end()) {
        throw LocalError(unknownElement);
    }
    return found->second;
}

void apply(QPDF& document, QPDFObjectHandle element, const StructureItem& item,
           const TagElements& elements) {
    setText(element, "/Alt", item.alt);
    setText(element, "/Lang", item.language);
    setText(element, "/ActualText", item.actualText);
    TableAttributes table(document, element);
    if (item.scope && !item.scope->empty()) {
        table.setScope(*item.scope);
    } else if (item.scope) {
        table.remove("/Scope");
    }
    setSpan(table, "/RowSpan", item.rowSpan);
    setSpan(table, "/ColSpan", item.colSpan);
    if (item.headers && !item.headers->empty()) {
        std::vector<std::pair<std::string, QPDFObjectHandle>> cells;
        for (const auto& id : *item.headers) {
            cells.emplace_back(id, elementOf(elements, id));
        }
        table.setHeaders(cells);
    } else if (item.headers) {
        table.remove("/Headers");
    }
    if (item.summary && !item.summary->empty()) {
        table.setSummary(*item.summary);
    } else if (item.summary) {
        table.remove("/Summary");
    }
}

} // namespace pelorin::engine::PlanAttributes
