#include "engine/ops/TableLayout.h"

#include "core/base/Text.h"
#include "engine/ops/BlockGeometry.h"
#include "engine/ops/ListItems.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace pelorin::engine {

namespace {

constexpr double cellGapHeights = 0.6;  // heights of a line between runs of two cells
constexpr double rowPitchHeights = 3.5; // heights of a row between the middles of two rows
constexpr double wrappedLine = 1.3;     // heights between a cell's line and the line it wraps to
constexpr std::size_t proseLine = 30;   // bytes of a column's middle line that reads as prose
constexpr std::size_t blockColumnLines = 3; // lines of a block that holds a column of the page
constexpr double labelShare = 0.8;          // of a column's pieces that are list labels alone
constexpr std::size_t strongColumns = 3;
constexpr std::size_t strongRowsOfTwo = 3;
constexpr std::size_t labelBytes = 4; // bytes of a list label alone at most

using Geometry = BlockGeometry;

// A piece of text of one line: its runs up to a gap that parts two cells.
struct CellPiece {
    std::vector<std::string> ids;
    const PDFContentItem* block = nullptr;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    std::string text;

    double middle() const { return (y0 + y1) / 2; }
    double height() const { return y1 - y0; }

    void take(const PDFContentItem& run) {
        const auto& b = *run.bounds;
        if (ids.empty()) {
            x0 = b[0], y0 = b[1], x1 = b[2], y1 = b[3];
        } else {
            x0 = std::min(x0, b[0]), y0 = std::min(y0, b[1]);
            x1 = std::max(x1, b[2]), y1 = std::max(y1, b[3]);
        }
        ids.push_back(run.id);
        text += (text.empty() ? "" : " ") + run.text;
    }
};

} // namespace

struct TableLayout::Row {
    std::vector<const CellPiece*> pieces; // left to right
    double middle = 0;
    double height = 0;

    // Two pieces or more side by side, none over another.
    bool cells() const {
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            if (pieces[i]->x0 < pieces[i - 1]->x1) {
                return false;
            }
        }
        return pieces.size() > 1;
    }
};

namespace {

using Row = TableLayout::Row;

bool hasBounds(const PDFContentItem& item) {
    return item.bounds && item.bounds->size() == 4;
}

// The pieces of `block` apart from its runs in `apart`.
std::vector<CellPiece> piecesOf(const PDFContentItem& block, const std::set<std::string>& apart) {
    std::vector<CellPiece> pieces;
    bool whole = true;
    for (const auto& line : Geometry::lines(block)) {
        CellPiece piece;
        piece.block = &block;
        for (const auto* run : line) {
            if (apart.contains(run->id)) {
                whole = false;
                continue;
            }
            if (!hasBounds(*run)) {
                continue;
            }
            const auto gap = (*run->bounds)[0] - piece.x1;
            if (!piece.ids.empty() &&
                gap > cellGapHeights * std::max(piece.height(), Geometry::height(*run))) {
                pieces.push_back(std::move(piece));
                piece = CellPiece{};
                piece.block = &block;
            }
            piece.take(*run);
        }
        if (!piece.ids.empty()) {
            pieces.push_back(std::move(piece));
        }
    }
    if (pieces.size() == 1 && whole) {
        pieces.front().ids = {block.id};
    }
    return pieces;
}

std::vector<Row> rowsOf(std::vector<const CellPiece*> pieces) {
    std::ranges::sort(
        pieces, [](const CellPiece* a, const CellPiece* b) { return a->middle() > b->middle(); });
    std::vector<Row> rows;
    for (const auto* piece : pieces) {
        if (rows.empty() || std::abs(piece->middle() - rows.back().middle) >=
                                std::min(piece->height(), rows.back().height) / 2) {
            rows.push_back({{}, piece->middle(), piece->height()});
        }
        rows.back().pieces.push_back(piece);
    }
    for (auto& row : rows) {
        std::ranges::sort(row.pieces, {}, &CellPiece::x0);
    }
    return rows;
}

struct ColumnSpan {
    double x0 = 0;
    double x1 = 0;
};

// The stretches across the page that the pieces of rows of cells cover, left to right.
std::vector<ColumnSpan> columnsOf(const std::vector<const Row*>& rows) {
    std::vector<ColumnSpan> spans;
    for (const auto* row : rows) {
        if (row->cells()) {
            for (const auto* piece : row->pieces) {
                spans.push_back({piece->x0, piece->x1});
            }
        }
    }
    std::ranges::sort(spans, {}, &ColumnSpan::x0);
    std::vector<ColumnSpan> columns;
    for (const auto& span : spans) {
        if (!columns.empty() && span.x0 <= columns.back().x1) {
            columns.back().x1 = std::max(columns.back().x1, span.x1);
        } else {
            columns.push_back(span);
        }
    }
    return columns;
}

std::size_t columnOf(const CellPiece& piece, const std::vector<ColumnSpan>& columns) {
    std::size_t best = 0;
    double most = -1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto overlap = std::min(piece.x1, columns[c].x1) - std::max(piece.x0, columns[c].x0);
        if (overlap > most) {
            most = overlap;
            best = c;
        }
    }
    return best;
}

bool labelAlone(const std::string& text) {
    const auto trimmed = Text::trim(text);
    return trimmed.size() <= labelBytes && ListItems::labelled(trimmed + " x");
}

// The numbers of a listing's lines: each piece a number one more than the one above it.
bool lineNumbers(const std::vector<const CellPiece*>& pieces) {
    std::optional<long> previous;
    for (const auto* piece : pieces) {
        const auto trimmed = Text::trim(piece->text);
        long number = 0;
        const auto [end, error] =
            std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
        if (error != std::errc() || end != trimmed.data() + trimmed.size() ||
            (previous && number != *previous + 1)) {
            return false;
        }
        previous = number;
    }
    return pieces.size() > 1;
}

} // namespace

TableLayout TableLayout::find(const std::vector<PDFContentItem>& items,
                              const std::set<std::string>& apart) {
    TableLayout layout;
    std::map<std::int64_t, std::vector<CellPiece>> pages;
    for (const auto& item : items) {
        if (item.kind == "text" && !apart.contains(item.id) && hasBounds(item)) {
            auto pieces = piecesOf(item, apart);
            auto& page = pages[item.page];
            std::move(pieces.begin(), pieces.end(), std::back_inserter(page));
        }
    }
    for (const auto& [page, pieces] : pages) {
        std::vector<const CellPiece*> all;
        for (const auto& piece : pieces) {
            all.push_back(&piece);
        }
        const auto rows = rowsOf(std::move(all));
        std::vector<const Row*> run;
        const auto close = [&] {
            if (!run.empty()) {
                layout.read(page, run);
            }
            run.clear();
        };
        for (const auto& row : rows) {
            const bool near =
                !run.empty() && run.back()->middle - row.middle <=
                                    rowPitchHeights * std::max(run.back()->height, row.height);
            if (!near) {
                close();
            }
            if (row.cells()) {
                run.push_back(&row);
                continue;
            }
            const auto columns = columnsOf(run);
            const auto* piece = row.pieces.front();
            const bool wrapped = run.empty()
                                     ? false
                                     : run.back()->middle - row.middle <=
                                           wrappedLine * std::max(run.back()->height, row.height);
            if (near && columns.size() > 1 && piece->x1 <= columns.back().x1 + 1 &&
                (piece->x0 > columns.front().x1 || wrapped)) {
                run.push_back(&row); // the wrapped text of a cell
            } else {
                close();
            }
        }
        close();
    }
    return layout;
}

void TableLayout::read(std::int64_t page, const std::vector<const Row*>& rows) {
    const auto columns = columnsOf(rows);
    if (columns.size() < 2) {
        return;
    }
    Table table{page, {}};
    std::vector<std::vector<const CellPiece*>> byColumn(columns.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto* row = rows[k];
        std::vector<std::vector<std::string>> cells(columns.size());
        bool first = false;
        for (const auto* piece : row->pieces) {
            const auto c = columnOf(*piece, columns);
            first = first || c == 0;
            byColumn[c].push_back(piece);
            cells[c].insert(cells[c].end(), piece->ids.begin(), piece->ids.end());
        }
        // Text in some columns only, or a line's height under the row above, wraps that row's
        // cells.
        const bool wrapped = k > 0 && !row->cells() &&
                             rows[k - 1]->middle - row->middle <=
                                 wrappedLine * std::max(rows[k - 1]->height, row->height);
        if ((!first || wrapped) && !table.rows.empty()) {
            for (std::size_t c = 0; c < cells.size(); ++c) {
                auto& cell = table.rows.back()[c];
                cell.insert(cell.end(), cells[c].begin(), cells[c].end());
            }
        } else {
            table.rows.push_back(std::move(cells));
        }
    }
    std::size_t filled = 0;
    for (const auto& row : table.rows) {
        filled += static_cast<std::size_t>(
            std::ranges::count_if(row, [](const auto& cell) { return !cell.empty(); }));
    }
    bool prose = true;
    bool pageColumns = true;
    if (lineNumbers(byColumn.front())) {
        return; // a listing with its lines numbered
    }
    for (auto& pieces : byColumn) {
        if (static_cast<double>(std::ranges::count_if(pieces, [](const CellPiece* p) {
                return labelAlone(p->text);
            })) >= labelShare * static_cast<double>(pieces.size())) {
            return; // the labels of a list and its items' text
        }
        std::vector<std::size_t> lengths;
        std::map<const PDFContentItem*, std::size_t> linesOfBlock;
        for (const auto* piece : pieces) {
            lengths.push_back(piece->text.size());
            ++linesOfBlock[piece->block];
        }
        std::ranges::nth_element(lengths,
                                 lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2));
        prose = prose && lengths[lengths.size() / 2] > proseLine;
        const auto inLongBlocks = std::ranges::count_if(
            pieces, [&](const CellPiece* p) { return linesOfBlock[p->block] >= blockColumnLines; });
        pageColumns = pageColumns && 2 * static_cast<std::size_t>(inLongBlocks) > pieces.size();
    }
    const auto width = columns.size();
    const auto height = table.rows.size();
    const bool strong = !prose && 2 * filled >= width * height &&
                        ((width >= strongColumns && height >= 2) ||
                         (width == 2 && height >= strongRowsOfTwo && !pageColumns));
    if (!strong) {
        if (!prose && rows.size() > 1) {
            for (const auto* row : rows) {
                for (const auto* piece : row->pieces) {
                    rows_.insert(piece->block->id);
                }
            }
        }
        return;
    }
    for (const auto* row : rows) {
        for (const auto* piece : row->pieces) {
            auto& tables = tablesOf_[piece->block->id];
            if (tables.empty() || tables.back() != tables_.size()) {
                tables.push_back(tables_.size());
            }
            held_.insert(piece->ids.begin(), piece->ids.end());
        }
    }
    tables_.push_back(std::move(table));
}

std::vector<const TableLayout::Table*> TableLayout::tablesOf(const std::string& id) const {
    std::vector<const Table*> tables;
    if (const auto found = tablesOf_.find(id); found != tablesOf_.end()) {
        for (const auto index : found->second) {
            tables.push_back(&tables_[index]);
        }
    }
    return tables;
}

std::vector<std::string> TableLayout::rest(const PDFContentItem& block) const {
    std::vector<std::string> rest;
    if (held_.contains(block.id) || !block.children) {
        return rest;
    }
    for (const auto& run : *block.children) {
        if (!held_.contains(run.id)) {
            rest.push_back(run.id);
        }
    }
    return rest;
}

} // namespace pelorin::engine
