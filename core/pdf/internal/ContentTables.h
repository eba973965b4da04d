#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class GfxColorSpace;
class GfxFont;
struct GfxColor;

namespace pelorin {

// The colours and fonts of a page, each listed once; items refer to them by index.
class ContentTables {
public:
    ContentTables(PageContent& content, std::size_t maxRecords)
        : content_(content), maxRecords_(maxRecords) {}

    // Index of the colour in PageContent::colors; -1 without a colour space, or when the table
    // is full (then the content is marked truncated).
    int color(GfxColorSpace* space, const GfxColor* color);

    // Index of the colour that stands for a pattern.
    int pattern();

    // Index of the font in PageContent::fonts; -1 without a font or when the table is full.
    int font(const GfxFont* font);

private:
    // Index of the record under `key`; `make` builds the record only when the key is new.
    template <typename Record, typename Make>
    int intern(std::vector<Record>& table, std::unordered_map<std::string, int>& index,
               std::string key, Make make);

    PageContent& content_;
    std::size_t maxRecords_;
    std::unordered_map<std::string, int> colorIndex_;
    std::unordered_map<std::string, int> fontIndex_;
};

} // namespace pelorin
