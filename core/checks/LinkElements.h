#pragma once

#include "core/model/StructureItem.h"
#include "core/structure/ReadingTag.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What each link annotation shows on the page, read from the Link element that holds it, so that
// a person describing hundreds of links can tell them apart.
namespace pelorin::LinkElements {

// The id of the link annotation a content item of a structure plan stands for: the engine names
// a link's content item "link " followed by the annotation's reference with its space written as
// a dot ("link 12.0" for the link "12 0", "link 12.0@3" for the direct link "12 0@3"), and "#2",
// "#3", ... after an id that would repeat. None for any other item.
std::optional<std::string> linkOfContent(std::string_view contentId);

// The visible text of each link, by link id: the collapsed text (its replacement text, else the
// text of its marks and of its descendants' marks) of the first Link element in reading order that
// holds the link, through a link mark that names it or, in a structure plan, through the link's
// content item. `tags` is the draft's reading order (ReadingOrder::tags) and `plan` the draft's
// structure plan, if any. Links held by no Link element, or by one without text, are left out.
std::unordered_map<std::string, std::string>
visibleTexts(const std::vector<ReadingTag>& tags,
             const std::optional<std::vector<StructureItem>>& plan);

} // namespace pelorin::LinkElements
