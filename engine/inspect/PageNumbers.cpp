#include "engine/inspect/PageNumbers.h"

namespace pelorin::engine {

PageNumbers::PageNumbers(QPDF& document) : pages_(document.getAllPages()) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        numbers_.try_emplace(pages_[i].getObjGen(), static_cast<std::int64_t>(i) + 1);
    }
}

std::optional<std::int64_t> PageNumbers::of(QPDFObjectHandle page) const {
    if (!page.isIndirect()) {
        return std::nullopt;
    }
    const auto found = numbers_.find(page.getObjGen());
    return found == numbers_.end() ? std::nullopt : std::optional(found->second);
}

QPDFObjectHandle PageNumbers::page(std::int64_t number) const {
    if (number < 1 || number > count()) {
        return QPDFObjectHandle::newNull();
    }
    return pages_[static_cast<std::size_t>(number - 1)];
}

} // namespace pelorin::engine
