#include "engine/ops/TableHeaders.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace pelorin::engine {

namespace {

constexpr double thickestRowRule = 1.5;    // points across a rule between two rows, at most
constexpr double rowRuleSpan = 0.5;        // of the table's width the rules under a row cover
constexpr std::size_t fewestRowsRuled = 3; // rows of a table whose rules can set its header apart
constexpr std::size_t fewestNumbersUnder = 2; // numbers under a word that make it their header
const std::string paperWhite = "#FFFFFF";

using HeaderCell = TableHeaders::Cell;
using HeaderRow = TableHeaders::Row;

struct HeaderBand {
    double y0 = 0;
    double y1 = 0;
    double middle() const { return (y0 + y1) / 2; }
    double height() const { return y1 - y0; }
};

bool cellFilled(const HeaderCell& cell) {
    return !cell.ids.empty();
}

std::optional<HeaderBand> headerBandOf(const HeaderRow& row) {
    std::optional<HeaderBand> band;
    for (const auto& cell : row) {
        if (cellFilled(cell)) {
            band = band ? HeaderBand{std::min(band->y0, cell.y0), std::max(band->y1, cell.y1)}
                        : HeaderBand{cell.y0, cell.y1};
        }
    }
    return band;
}

bool boldHeaderCell(const HeaderCell& cell, const std::set<std::string>& bold) {
    return std::ranges::all_of(cell.ids, [&](const auto& id) { return bold.contains(id); });
}

// A number, an amount or a date: a digit and no letter.
bool numericCell(const std::string& text) {
    const auto letter = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    };
    return std::ranges::any_of(
               text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
           std::ranges::none_of(text, letter);
}

struct PaintedBox {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

PaintedBox paintedBoxOf(const GraphicFact& graphic) {
    const auto& b = graphic.bounds;
    return {std::min(b[0], b[2]), std::min(b[1], b[3]), std::max(b[0], b[2]), std::max(b[1], b[3])};
}

class HeaderEvidence {
public:
    HeaderEvidence(const std::vector<HeaderRow>& rows, const std::set<std::string>& bold,
                   const std::vector<const GraphicFact*>& graphics)
        : rows_(rows), bold_(bold), graphics_(graphics) {
        for (const auto& row : rows_) {
            bands_.push_back(headerBandOf(row));
            for (const auto& cell : row) {
                if (cellFilled(cell)) {
                    x0_ = std::min(x0_, cell.x0);
                    x1_ = std::max(x1_, cell.x1);
                }
            }
        }
    }

    bool headerRow() const { return styled() || banded() || ruled() || unlike(); }

    // The first cells of the rows from `from` on are all in bold, and some other cell is not.
    bool headerColumn(std::size_t from) const {
        std::size_t heads = 0;
        bool plain = false;
        for (auto r = from; r < rows_.size(); ++r) {
            for (std::size_t c = 0; c < rows_[r].size(); ++c) {
                const auto& cell = rows_[r][c];
                if (!cellFilled(cell)) {
                    continue;
                }
                const bool strong = boldHeaderCell(cell, bold_);
                if (c == 0 && !strong) {
                    return false;
                }
                heads += c == 0 ? 1 : 0;
                plain = plain || (c > 0 && !strong);
            }
        }
        return heads >= 2 && plain;
    }

private:
    // The first row's cells are all in bold, and some cell under them is not.
    bool styled() const {
        const auto& head = rows_.front();
        if (!std::ranges::any_of(head, cellFilled) ||
            !std::ranges::all_of(head, [&](const HeaderCell& c) {
                return !cellFilled(c) || boldHeaderCell(c, bold_);
            })) {
            return false;
        }
        return std::any_of(rows_.begin() + 1, rows_.end(), [&](const HeaderRow& row) {
            return std::ranges::any_of(row, [&](const HeaderCell& c) {
                return cellFilled(c) && !boldHeaderCell(c, bold_);
            });
        });
    }

    // The colours of the fills behind row `r` alone, white left out (the paper).
    std::set<std::string> coloursBehind(std::size_t r) const {
        std::set<std::string> colours;
        const auto& band = bands_[r];
        if (!band) {
            return colours;
        }
        for (const auto* graphic : graphics_) {
            const auto box = paintedBoxOf(*graphic);
            if (graphic->kind == "fill" && !graphic->rule && graphic->color &&
                *graphic->color != paperWhite && box.y0 <= band->middle() &&
                band->middle() <= box.y1 && box.y0 >= band->y0 - band->height() &&
                box.y1 <= band->y1 + band->height() && box.x1 > x0_ && box.x0 < x1_) {
                colours.insert(*graphic->color);
            }
        }
        return colours;
    }

    // A fill behind the first row of a colour behind no other row.
    bool banded() const {
        const auto head = coloursBehind(0);
        if (head.empty()) {
            return false;
        }
        for (std::size_t r = 1; r < rows_.size(); ++r) {
            const auto colours = coloursBehind(r);
            if (std::ranges::any_of(colours, [&](const auto& c) { return head.contains(c); })) {
                return false;
            }
        }
        return true;
    }

    // Rules between rows `r - 1` and `r` that cover most of the table's width.
    bool ruleAbove(std::size_t r) const {
        const auto& upper = bands_[r - 1];
        const auto& lower = bands_[r];
        if (!upper || !lower) {
            return false;
        }
        double covered = 0;
        for (const auto* graphic : graphics_) {
            const auto box = paintedBoxOf(*graphic);
            if (box.y1 - box.y0 <= thickestRowRule && box.x1 - box.x0 > thickestRowRule &&
                box.y0 >= lower->y1 - 1 && box.y1 <= upper->y0 + 1) {
                covered += std::max(0.0, std::min(box.x1, x1_) - std::max(box.x0, x0_));
            }
        }
        return covered >= rowRuleSpan * (x1_ - x0_);
    }

    // A rule under the first row, where most rows under it have none between them.
    bool ruled() const {
        if (rows_.size() < fewestRowsRuled || !ruleAbove(1)) {
            return false;
        }
        std::size_t others = 0;
        for (std::size_t r = 2; r < rows_.size(); ++r) {
            others += ruleAbove(r) ? 1 : 0;
        }
        return 2 * others < rows_.size() - 2;
    }

    // A column of numbers under a cell of words.
    bool unlike() const {
        const auto& head = rows_.front();
        for (std::size_t c = 0; c < head.size(); ++c) {
            if (!cellFilled(head[c]) || numericCell(head[c].text)) {
                continue;
            }
            std::size_t numbers = 0;
            bool all = true;
            for (std::size_t r = 1; r < rows_.size() && all; ++r) {
                if (c < rows_[r].size() && cellFilled(rows_[r][c])) {
                    all = numericCell(rows_[r][c].text);
                    numbers += 1;
                }
            }
            if (all && numbers >= fewestNumbersUnder) {
                return true;
            }
        }
        return false;
    }

    const std::vector<HeaderRow>& rows_;
    const std::set<std::string>& bold_;
    const std::vector<const GraphicFact*>& graphics_;
    std::vector<std::optional<HeaderBand>> bands_;
    double x0_ = 1e9;
    double x1_ = -1e9;
};

} // namespace

TableHeaders TableHeaders::of(const std::vector<HeaderRow>& rows, const std::set<std::string>& bold,
                              const std::vector<const GraphicFact*>& graphics) {
    TableHeaders headers;
    if (rows.size() < 2) {
        return headers;
    }
    const HeaderEvidence evidence(rows, bold, graphics);
    headers.row = evidence.headerRow();
    headers.column = evidence.headerColumn(headers.row ? 1 : 0);
    return headers;
}

} // namespace pelorin::engine
