#pragma once

#include "core/checks/ContrastReport.h"
#include "core/checks/GraphicReport.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// The texts of the colour workspace that are built from values: ratios, page lists and draft
// counts. Numbers are written without the locale.
namespace ColorWorkspaceTexts {

// `value` with `decimals` digits after the point ("2.87", "4.5").
std::string fixed(double value, int decimals);

// The distinct pages of `items`, ascending, joined by ", ".
template <class Item> std::string pages(const std::vector<Item>& items) {
    std::set<std::int64_t> distinct;
    for (const Item& item : items)
        distinct.insert(item.page);
    std::string joined;
    for (std::int64_t page : distinct)
        joined += (joined.empty() ? "" : ", ") + std::to_string(page);
    return joined;
}

// Numbers in the order given, joined by ", ".
std::string joined(const std::vector<std::int64_t>& numbers);

std::string draftCount(std::size_t edits);
std::string issueCaption(const ContrastIssue& issue);
std::string graphicName(const GraphicIssue& issue);
std::string graphicCaption(const GraphicIssue& issue, bool dismissed);

} // namespace ColorWorkspaceTexts
} // namespace pelorin
