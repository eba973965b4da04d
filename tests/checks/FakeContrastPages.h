#pragma once

#include "core/checks/ContrastPages.h"

#include <functional>
#include <map>

namespace pelorin::test {

// A bitmap of `width` by `height` pixels at one pixel per point, white, with page space y upward
// as in PDF (row 0 is the top edge, at y = height).
inline ContrastBitmap whiteBitmap(int width, int height) {
    return {width,
            height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4, 255),
            {1, 0, 0, -1, 0, static_cast<double>(height)}};
}

// Paints pixel columns [x0, x1) and rows [row0, row1) (counted from the top) in `rgb`.
inline void paint(ContrastBitmap& bitmap, int x0, int x1, int row0, int row1, std::uint32_t rgb) {
    for (int row = row0; row < row1; ++row) {
        for (int x = x0; x < x1; ++x) {
            auto* p = bitmap.rgba.data() + (row * bitmap.width + x) * 4;
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
        }
    }
}

// Pages made of given lines and bitmaps; a page without a bitmap cannot be rendered.
struct FakeContrastPages : ContrastPages {
    std::vector<std::vector<ContrastLine>> pageLines;
    std::map<std::size_t, ContrastBitmap> bitmaps;
    std::function<std::string(std::size_t, const PageBox&)> text;
    int renders = 0;

    std::size_t pageCount() override { return pageLines.size(); }
    std::vector<ContrastLine> lines(std::size_t page) override { return pageLines.at(page); }
    std::optional<ContrastBitmap> render(std::size_t page) override {
        ++renders;
        const auto found = bitmaps.find(page);
        return found == bitmaps.end() ? std::nullopt : std::optional(found->second);
    }
    PageBox cropBox(std::size_t) override { return {0, 0, 100, 100}; }
    std::string textIn(std::size_t page, const PageBox& area) override {
        return text ? text(page, area) : std::string();
    }
};

} // namespace pelorin::test
