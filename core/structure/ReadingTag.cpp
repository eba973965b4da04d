#include "core/structure/ReadingTag.h"

#include "core/base/TextEquality.h"

namespace pelorin {

std::string ReadingTag::text() const {
    std::string joined;
    for (const PDFMark& mark : marks) {
        if (mark.kind != "text" || mark.text.empty())
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += mark.text;
    }
    return joined;
}

bool ReadingTag::operator==(const ReadingTag& other) const {
    return id == other.id && role == other.role && parent == other.parent && depth == other.depth &&
           page == other.page && TextEquality::equal(alt, other.alt) &&
           TextEquality::equal(actualText, other.actualText) &&
           TextEquality::equal(language, other.language) && scope == other.scope &&
           rowSpan == other.rowSpan && colSpan == other.colSpan && headers == other.headers &&
           marks == other.marks && edited == other.edited;
}

} // namespace pelorin
