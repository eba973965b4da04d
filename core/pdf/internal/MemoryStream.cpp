#include "core/pdf/internal/MemoryStream.h"

#include <Dict.h>
#include <Stream.h>

#include <algorithm>
#include <climits>

namespace pelorin {

Object memoryStream(const std::string& content, Dict* dictionary) {
    dictionary->set("Length",
                    Object(static_cast<int>(std::min<std::size_t>(content.size(), INT_MAX))));
    return Object(static_cast<Stream*>(new MemStream(
        content.data(), 0, static_cast<Goffset>(content.size()), Object(dictionary))));
}

} // namespace pelorin
