#include "engine/ops/TableHeaders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using engine::TableHeaders;

// A table of three columns, 72 points wide each, and rows 20 points apart from the top at 700;
// each cell's text is one run whose id is its row and column ("r1c2"). `bold` lists the cells
// set in bold.
struct Grid {
    explicit Grid(std::vector<std::vector<std::string>> cells) : texts(std::move(cells)) {}

    std::vector<std::vector<std::string>> texts;
    std::set<std::string> bold;
    std::vector<GraphicFact> graphics;

    static std::string idOf(std::size_t r, std::size_t c) {
        return "r" + std::to_string(r) + "c" + std::to_string(c);
    }
    static double top(std::size_t r) { return 710 - 20 * static_cast<double>(r); }

    std::vector<TableHeaders::Row> rows() const {
        std::vector<TableHeaders::Row> rows;
        for (std::size_t r = 0; r < texts.size(); ++r) {
            rows.emplace_back();
            for (std::size_t c = 0; c < texts[r].size(); ++c) {
                TableHeaders::Cell cell;
                if (!texts[r][c].empty()) {
                    cell.ids = {idOf(r, c)};
                    cell.text = texts[r][c];
                }
                cell.x0 = 72 + 72 * static_cast<double>(c);
                cell.x1 = cell.x0 + 60;
                cell.y1 = top(r);
                cell.y0 = cell.y1 - 10;
                rows.back().push_back(cell);
            }
        }
        return rows;
    }
    Grid& boldRow(std::size_t r) {
        for (std::size_t c = 0; c < texts[r].size(); ++c) {
            bold.insert(idOf(r, c));
        }
        return *this;
    }
    Grid& boldColumn(std::size_t c) {
        for (std::size_t r = 0; r < texts.size(); ++r) {
            bold.insert(idOf(r, c));
        }
        return *this;
    }
    // A fill behind row `r`, across the table.
    Grid& fill(std::size_t r, const std::string& color) {
        graphics.push_back(
            {"fill", 1, "fill", {70, top(r) - 13, 290, top(r) + 3}, color, false, std::nullopt});
        return *this;
    }
    // A rule under row `r`, across the table.
    Grid& rule(std::size_t r) {
        graphics.push_back({"fill",
                            1,
                            "fill",
                            {70, top(r) - 15.5, 290, top(r) - 15},
                            "#000000",
                            true,
                            std::nullopt});
        return *this;
    }
    TableHeaders headers() const {
        std::vector<const GraphicFact*> painted;
        for (const auto& graphic : graphics) {
            painted.push_back(&graphic);
        }
        return TableHeaders::of(rows(), bold, painted);
    }
};

const std::vector<std::vector<std::string>> words = {{"Crop", "Soil", "Sun"},
                                                     {"Beans", "Clay", "Full"},
                                                     {"Peas", "Loam", "Shade"},
                                                     {"Kale", "Sand", "Full"}};
const std::vector<std::vector<std::string>> numbers = {
    {"Crop", "Rows", "Weeks"}, {"Beans", "4", "10"}, {"Peas", "6", "12"}};

// A header row or column only where the page sets it apart; a first row like the rest is data.
TEST(TableHeaders, TakesHeadersOnlyWhereTheStyleSetsThemApart) {
    const struct {
        const char* name;
        Grid grid;
        bool row;
        bool column;
    } cases[] = {
        {"plain words", Grid{words}, false, false},
        {"bold first row", Grid{words}.boldRow(0), true, false},
        {"every cell bold", Grid{words}.boldRow(0).boldRow(1).boldRow(2).boldRow(3), false, false},
        {"bold first column", Grid{words}.boldColumn(0), false, true},
        {"bold first row and column", Grid{words}.boldRow(0).boldColumn(0), true, true},
        {"band behind the first row", Grid{words}.fill(0, "#D0D0D0"), true, false},
        {"white behind the first row", Grid{words}.fill(0, "#FFFFFF"), false, false},
        {"stripes of alternate rows", Grid{words}.fill(0, "#EEEEEE").fill(2, "#EEEEEE"), false,
         false},
        {"band over stripes", Grid{words}.fill(0, "#D0D0D0").fill(2, "#EEEEEE"), true, false},
        {"rule under the first row", Grid{words}.rule(0), true, false},
        {"rule under every row", Grid{words}.rule(0).rule(1).rule(2), false, false},
        {"words above numbers", Grid{numbers}, true, false},
        {"numbers above numbers", Grid{{{"1", "2"}, {"3", "4"}, {"5", "6"}}}, false, false},
        {"one row", Grid{{words.front()}}.boldRow(0), false, false},
    };
    for (const auto& c : cases) {
        const auto headers = c.grid.headers();
        EXPECT_EQ(headers.row, c.row) << c.name;
        EXPECT_EQ(headers.column, c.column) << c.name;
    }
}

} // namespace
} // namespace pelorin
