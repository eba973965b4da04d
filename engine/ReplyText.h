#pragma once

#include "core/json/Json.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pelorin::engine {

// The compact text of a reply: exactly the bytes json::encode writes, with the entries of each
// large list or map written on up to `threads` threads at once. The inspection of a long
// document holds hundreds of thousands of marks and colour instructions, and writing them one
// after the other would keep every other core idle at the end of the job. Throws what
// json::encode throws (text that is not UTF-8).
std::string encodeReply(const json::OrderedValue& value, std::size_t threads);

// Text written beforehand for members of an object, by key: the compact text of each member's
// value, in pieces, in order.
using WrittenMembers = std::map<std::string, std::vector<std::string>, std::less<>>;

// The same text in pieces, in order, as the threads wrote them: a caller that writes the reply
// out piece by piece needs no copy of it whole, which for a long document is tens of MB. Each
// member of object `value` named in `written` takes the text written for it in place of its
// value in `value` (a value far too large to build first, such as a long document's marks).
std::vector<std::string> encodeReplyPieces(const json::OrderedValue& value, std::size_t threads,
                                           WrittenMembers written = {});

// The pieces joined into one text.
std::string joinPieces(std::vector<std::string> pieces);

} // namespace pelorin::engine
