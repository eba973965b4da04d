#include "core/checks/TagText.h"

namespace pelorin {

std::string TagText::of(const ReadingTag& tag) {
    return tag.actualText.empty() ? tag.text() : tag.actualText;
}

std::optional<std::int64_t> TagText::page(const ReadingTag& tag) {
    if (tag.page) {
        return tag.page;
    }
    return tag.marks.empty() ? std::nullopt : tag.marks.front().page;
}

} // namespace pelorin
