#pragma once

#include "core/structure/ReadingTag.h"

#include <cstdint>
#include <optional>
#include <string>

// What the advisory checks read of one structure element.
namespace pelorin::TagText {

// The element's actual text when it has one, else the text of its marks.
std::string of(const ReadingTag& tag);

// The element's page, else the page of its first mark; none when neither has one.
std::optional<std::int64_t> page(const ReadingTag& tag);

} // namespace pelorin::TagText
