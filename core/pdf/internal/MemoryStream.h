#pragma once

#include <Object.h>

#include <string>

class Dict;

namespace pelorin {

// A Poppler stream object that reads `content` (which must outlive it) unfiltered, with
// `dictionary` (taken over) as its dictionary and /Length set to the content's size.
Object memoryStream(const std::string& content, Dict* dictionary);

} // namespace pelorin
