#include "engine/ops/TableLayout.h"

#include "core/base/Text.h"
#include "engine/ops/BlockGeometry.h"
#include "engine/ops/HeadingLevels.h"
#include "engine/ops/ListItems.h"
#include "engine/ops/TableRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <optional>

namespace pelorin::engine {

namespace {

constexpr double cellGapHeights = 0.6;   // heights of a line between runs of two cells
constexpr double narrowGapHeights = 0.3; // heights between two cells that line up with others
constexpr double sameStart = 1.5;        // points between the left edges of cells of one column
constexpr double abuttingHeights = 0.1;  // heights between runs of one word, at most
constexpr double evenGap = 1;            // points between the gaps of a justified line's words
constexpr double rowPitchHeights = 3.5;  // heights of a row between the middles of two rows
constexpr double wrappedLine = 1.3;      // heights between a cell's line and the line it wraps to
constexpr std::size_t proseLine = 30;    // bytes of a column's middle line that reads as prose
constexpr std::size_t blockColumnLines = 3; // lines of a block that holds a column of the page
constexpr double labelShare = 0.8;          // of a column's pieces that open list items
constexpr double sameColumnShare = 0.5; // of the narrower of two columns their overlap is, at least
constexpr double bandGapHeights = 2.5;  // line heights between two rows of blocks, at most
constexpr std::size_t strongColumns = 3;
constexpr std::size_t strongRowsOfTwo = 3;

using Geometry = BlockGeometry;

} // namespace

// A piece of text of one line: its runs up to a gap that parts two cells.
struct TableLayout::Piece {
    std::vector<std::string> ids;
    std::vector<const PDFContentItem*> runs; // its runs, whichever ids stand for them
    std::vector<std::string> textIds;        // its runs with more than white space
    const PDFContentItem* block = nullptr;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    std::string text;
    bool listed = false;   // it opens a list item: a label starts it, or a drawn bullet labels it
    bool heading = false;  // it is set as a heading: it may head a table's columns, and is no cell
    std::size_t lines = 1; // the lines it spans: more for a whole block of several lines

    // The bytes of text of one of its lines, on average.
    std::size_t lineBytes() const { return text.size() / std::max<std::size_t>(lines, 1); }

    double middle() const { return (y0 + y1) / 2; }
    double height() const { return y1 - y0; }

    // Takes the run into the piece: its text after a space unless it abuts the text before it
    // (a quotation mark or a word in another font drawn apart).
    void take(const PDFContentItem& run) {
        const auto& b = *run.bounds;
        const bool abuts = !ids.empty() && b[0] - x1 < abuttingHeights * (b[3] - b[1]);
        if (ids.empty()) {
            x0 = b[0], y0 = b[1], x1 = b[2], y1 = b[3];
        } else {
            x0 = std::min(x0, b[0]), y0 = std::min(y0, b[1]);
            x1 = std::max(x1, b[2]), y1 = std::max(y1, b[3]);
        }
        ids.push_back(run.id);
        runs.push_back(&run);
        if (!Text::trim(run.text).empty()) {
            textIds.push_back(run.id);
        }
        text += (text.empty() || abuts ? "" : " ") + run.text;
    }
};

namespace {

using CellPiece = TableLayout::Piece;

} // namespace

struct TableLayout::Row {
    std::vector<const CellPiece*> pieces; // left to right
    double middle = 0;
    double height = 0; // of a line
    double y0 = 0;     // its bottom and top, for a row of blocks
    double y1 = 0;

    // Two pieces or more side by side, none over another, and not spread evenly as the words
    // of a justified line are (three pieces or more, with gaps the same to a point).
    bool cells() const {
        double least = 0;
        double most = 0;
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            const auto gap = pieces[i]->x0 - pieces[i - 1]->x1;
            if (gap < 0) {
                return false;
            }
            least = i == 1 ? gap : std::min(least, gap);
            most = std::max(most, gap);
        }
        return pieces.size() > 1 && (pieces.size() < 3 || most - least > evenGap);
    }
    // Its pieces are all set as headings.
    bool heading() const {
        return std::ranges::all_of(pieces, [](const CellPiece* p) { return p->heading; });
    }
};

namespace {

using Row = TableLayout::Row;

bool hasBounds(const PDFContentItem& item) {
    return item.bounds && item.bounds->size() == 4;
}

// The places on a page where lines start, and where runs start after a gap wider than a word
// space: a run after a narrow gap starts a cell where a line of another block near it has a line
// or such a run starting at its left edge (a column's edge, where a table's rows or cells are
// blocks of their own), and not where it only follows a space of its line, nor where the lines
// of one block line up (a listing's aligned code).
class CellStarts {
public:
    CellStarts(const std::vector<PDFContentItem>& items, const std::set<std::string>& apart) {
        for (const auto& item : items) {
            if (item.kind != "text" || apart.contains(item.id)) {
                continue;
            }
            for (const auto& line : Geometry::lines(item)) {
                for (std::size_t r = 0; r < line.size(); ++r) {
                    if (hasBounds(*line[r]) &&
                        (r == 0 || (hasBounds(*line[r - 1]) && narrow(*line[r - 1], *line[r])))) {
                        starts_[item.page].push_back(
                            {(*line[r]->bounds)[0], Geometry::middle(*line[r]), &item});
                    }
                }
            }
        }
        for (auto& [page, starts] : starts_) {
            std::ranges::sort(starts, {}, &Start::x);
        }
    }

    // The gap between two runs of a line is wider than a word space.
    static bool narrow(const PDFContentItem& before, const PDFContentItem& run) {
        return (*run.bounds)[0] - (*before.bounds)[2] >
               narrowGapHeights * std::max(Geometry::height(before), Geometry::height(run));
    }

    // A line of another block than `block`, near `run`'s line, starts, or has a run after such a
    // gap starting, where `run` starts.
    bool linedUp(std::int64_t page, const PDFContentItem& run, const PDFContentItem& block) const {
        const auto found = starts_.find(page);
        if (found == starts_.end()) {
            return false;
        }
        const auto x = (*run.bounds)[0];
        const auto middle = Geometry::middle(run);
        const auto height = Geometry::height(run);
        const auto& starts = found->second;
        for (auto at = std::ranges::lower_bound(starts, x - sameStart, {}, &Start::x);
             at != starts.end() && at->x <= x + sameStart; ++at) {
            const auto apart = std::abs(at->middle - middle);
            if (at->block != &block && apart > height / 2 && apart <= rowPitchHeights * height) {
                return true;
            }
        }
        return false;
    }

private:
    struct Start {
        double x = 0;
        double middle = 0;
        const PDFContentItem* block = nullptr;
    };
    std::map<std::int64_t, std::vector<Start>> starts_; // by page
};

// The pieces of `block` apart from its runs in `apart`; those of runs in `headings` (or of a
// block there) are headings.
std::vector<CellPiece> piecesOf(const PDFContentItem& block, const ListItems& lists,
                                const std::set<std::string>& apart,
                                const std::set<std::string>& headings, const CellStarts& starts) {
    std::vector<CellPiece> pieces;
    bool whole = true;
    const auto lines = Geometry::lines(block);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto first = pieces.size();
        CellPiece piece;
        piece.block = &block;
        for (const auto* run : lines[i]) {
            if (apart.contains(run->id)) {
                whole = false;
                continue;
            }
            if (!hasBounds(*run)) {
                continue;
            }
            const auto gap = (*run->bounds)[0] - piece.x1;
            if (!piece.ids.empty() &&
                (gap > cellGapHeights * std::max(piece.height(), Geometry::height(*run)) ||
                 (CellStarts::narrow(*piece.runs.back(), *run) &&
                  starts.linedUp(block.page, *run, block)))) {
                pieces.push_back(std::move(piece));
                piece = CellPiece{};
                piece.block = &block;
            }
            piece.take(*run);
        }
        if (!piece.ids.empty()) {
            pieces.push_back(std::move(piece));
        }
        for (auto k = first; k < pieces.size(); ++k) {
            pieces[k].listed = (k == first && lists.marked(block, i)) ||
                               ListItems::labelled(pieces[k].text) ||
                               ListItems::labelOnly(pieces[k].text);
            pieces[k].heading = headings.contains(block.id) ||
                                std::ranges::all_of(pieces[k].ids, [&](const auto& id) {
                                    return headings.contains(id);
                                });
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

// The stretches across the page that the pieces of rows of cells cover, left to right; white
// space covers none.
std::vector<ColumnSpan> columnsOf(const std::vector<const Row*>& rows) {
    std::vector<ColumnSpan> spans;
    for (const auto* row : rows) {
        if (row->cells()) {
            for (const auto* piece : row->pieces) {
                if (!piece->textIds.empty()) {
                    spans.push_back({piece->x0, piece->x1});
                }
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

// Takes the piece into the cell: its text after the cell's, its box into the cell's. White space
// takes no place (it may be drawn anywhere).
void widenCell(TableHeaders::Cell& cell, const CellPiece& piece) {
    if (piece.textIds.empty()) {
        return;
    }
    if (cell.ids.empty()) {
        cell.x0 = piece.x0, cell.y0 = piece.y0, cell.x1 = piece.x1, cell.y1 = piece.y1;
    } else {
        cell.x0 = std::min(cell.x0, piece.x0), cell.y0 = std::min(cell.y0, piece.y0);
        cell.x1 = std::max(cell.x1, piece.x1), cell.y1 = std::max(cell.y1, piece.y1);
    }
    cell.ids.insert(cell.ids.end(), piece.textIds.begin(), piece.textIds.end());
    cell.text += (cell.text.empty() ? "" : " ") + piece.text;
}

const std::vector<const GraphicFact*> unpainted;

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

// Each block of `pieces` (in the order of their blocks) that no table holds, as one piece of all
// its lines; a heading where it holds one.
std::deque<CellPiece> blockPieces(const std::vector<CellPiece>& pieces,
                                  const std::set<std::string>& held) {
    std::deque<CellPiece> blocks;
    for (auto first = pieces.begin(); first != pieces.end();) {
        const auto end = std::find_if(first, pieces.end(),
                                      [&](const CellPiece& p) { return p.block != first->block; });
        const bool free = std::none_of(first, end, [&](const CellPiece& p) {
            return held.contains(p.block->id) ||
                   std::ranges::any_of(p.ids, [&](const auto& id) { return held.contains(id); });
        });
        if (free) {
            CellPiece block;
            block.block = first->block;
            block.x0 = first->x0, block.y0 = first->y0, block.x1 = first->x1, block.y1 = first->y1;
            block.listed = first->listed;
            block.heading = std::any_of(first, end, [](const CellPiece& p) { return p.heading; });
            block.lines = Geometry::lineCount(*first->block);
            for (auto piece = first; piece != end; ++piece) {
                block.ids.insert(block.ids.end(), piece->ids.begin(), piece->ids.end());
                block.runs.insert(block.runs.end(), piece->runs.begin(), piece->runs.end());
                block.textIds.insert(block.textIds.end(), piece->textIds.begin(),
                                     piece->textIds.end());
                block.text += (block.text.empty() ? "" : " ") + piece->text;
                block.x0 = std::min(block.x0, piece->x0), block.y0 = std::min(block.y0, piece->y0);
                block.x1 = std::max(block.x1, piece->x1), block.y1 = std::max(block.y1, piece->y1);
            }
            blocks.push_back(std::move(block));
        }
        first = end;
    }
    return blocks;
}

// The rows of blocks side by side: top to bottom, each the blocks whose middle lies within the
// height of the row's first block, or that hold the first block's middle within their own (a
// cell set at the middle or the top of a taller one).
std::vector<Row> bandsOf(const std::deque<CellPiece>& blocks) {
    std::vector<const CellPiece*> sorted;
    for (const auto& block : blocks) {
        sorted.push_back(&block);
    }
    std::ranges::sort(sorted, [](const CellPiece* a, const CellPiece* b) { return a->y1 > b->y1; });
    std::vector<Row> bands;
    for (const auto* block : sorted) {
        if (!bands.empty()) {
            const auto* first = bands.back().pieces.front();
            auto& band = bands.back();
            if ((block->middle() >= first->y0 && block->middle() <= first->y1) ||
                (first->middle() >= block->y0 && first->middle() <= block->y1)) {
                band.pieces.push_back(block);
                band.y0 = std::min(band.y0, block->y0);
                band.y1 = std::max(band.y1, block->y1);
                continue;
            }
        }
        const auto line =
            block->runs.empty() ? block->height() : Geometry::height(*block->runs.front());
        bands.push_back({{block}, block->middle(), line, block->y0, block->y1});
    }
    for (auto& band : bands) {
        std::ranges::sort(band.pieces, {}, &CellPiece::x0);
        band.middle = (band.y0 + band.y1) / 2;
    }
    return bands;
}

// A row that holds a heading, or that a list's label opens, ends the run of rows above it
// (`close` reads them): a list item is no row of cells, and a row of headings only may head the
// rows under it, opening the next run. False for any other row.
template <typename Close>
bool breaksRows(const Row& row, std::vector<const Row*>& run, const Close& close) {
    if (!row.pieces.front()->listed && std::ranges::none_of(row.pieces, &CellPiece::heading)) {
        return false;
    }
    close();
    if (row.heading() && row.cells()) {
        run.push_back(&row);
    }
    return true;
}
} // namespace

TableLayout TableLayout::find(const std::vector<PDFContentItem>& items,
                              const std::set<std::string>& apart, const ListItems& lists,
                              const Style& style) {
    TableLayout layout;
    for (const auto& graphic : style.graphics) {
        if (graphic.bounds.size() == 4) {
            layout.graphics_[graphic.page].push_back(&graphic);
        }
    }
    std::map<std::int64_t, std::vector<CellPiece>> pages;
    const CellStarts starts(items, apart);
    for (const auto& item : items) {
        if (item.kind == "text" && !apart.contains(item.id) && hasBounds(item)) {
            auto pieces = piecesOf(item, lists, apart, style.headings, starts);
            auto& page = pages[item.page];
            std::move(pieces.begin(), pieces.end(), std::back_inserter(page));
        }
    }
    for (const auto& [page, pieces] : pages) {
        std::set<const CellPiece*> gridded; // the pieces inside the cells of ruled grids
        if (const auto painted = layout.graphics_.find(page); painted != layout.graphics_.end()) {
            for (const auto& grid : TableRules::find(painted->second)) {
                layout.readGrid(page, grid, pieces, gridded, style.bold);
            }
        }
        std::vector<const CellPiece*> all;
        for (const auto& piece : pieces) {
            if (!gridded.contains(&piece)) {
                all.push_back(&piece);
            }
        }
        const auto rows = rowsOf(std::move(all));
        std::vector<const Row*> run;
        const auto close = [&] {
            if (!run.empty()) {
                layout.read(page, run, style.bold);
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
            if (breaksRows(row, run, close)) {
                continue;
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
        layout.readBands(page, pieces, gridded, style.bold);
    }
    layout.join(items, apart);
    return layout;
}

void TableLayout::readBands(std::int64_t page, const std::vector<Piece>& pieces,
                            const std::set<const Piece*>& gridded,
                            const std::set<std::string>& bold) {
    std::vector<CellPiece> rest;
    for (const auto& piece : pieces) {
        if (!gridded.contains(&piece)) {
            rest.push_back(piece);
        }
    }
    const auto blocks = blockPieces(rest, held_);
    const auto bands = bandsOf(blocks);
    std::vector<const Row*> run;
    const auto close = [&] {
        if (!run.empty()) {
            read(page, run, bold);
        }
        run.clear();
    };
    for (const auto& band : bands) {
        const bool near =
            !run.empty() &&
            run.back()->y0 - band.y1 <= bandGapHeights * std::max(run.back()->height, band.height);
        if (!near) {
            close();
        }
        if (breaksRows(band, run, close)) {
            continue;
        }
        if (band.cells()) {
            run.push_back(&band);
        } else {
            close();
        }
    }
    close();
}

void TableLayout::read(std::int64_t page, std::vector<const Row*> rows,
                       const std::set<std::string>& bold) {
    const bool headed =
        rows.front()->heading() && heads(*rows.front(), {rows.begin() + 1, rows.end()});
    if (rows.front()->heading() && !headed) {
        rows.erase(rows.begin());
        if (rows.empty()) {
            return;
        }
    }
    const auto columns = columnsOf(rows);
    if (columns.size() < 2) {
        return;
    }
    Table table{page, {}, {}, {}};
    std::vector<TableHeaders::Row> shape; // the text and place of each cell, row by row
    std::vector<std::vector<const CellPiece*>> byColumn(columns.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto* row = rows[k];
        std::vector<std::vector<std::string>> cells(columns.size());
        TableHeaders::Row placed(columns.size());
        bool first = false;
        for (const auto* piece : row->pieces) {
            const auto c = columnOf(*piece, columns);
            first = first || c == 0;
            byColumn[c].push_back(piece);
            cells[c].insert(cells[c].end(), piece->ids.begin(), piece->ids.end());
            widenCell(placed[c], *piece);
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
                for (const auto* piece : row->pieces) {
                    if (columnOf(*piece, columns) == c) {
                        widenCell(shape.back()[c], *piece);
                    }
                }
            }
        } else {
            table.rows.push_back(std::move(cells));
            shape.push_back(std::move(placed));
        }
    }
    std::size_t filled = 0; // cells with more than white space
    for (const auto& row : shape) {
        filled += static_cast<std::size_t>(
            std::ranges::count_if(row, [](const auto& cell) { return !cell.ids.empty(); }));
    }
    bool prose = true;
    bool pageColumns = true;
    if (lineNumbers(byColumn.front())) {
        return; // a listing with its lines numbered
    }
    // The columns each block has text in: a column of the page is a block of its own.
    std::map<const PDFContentItem*, std::set<std::size_t>> columnsOfBlock;
    for (std::size_t c = 0; c < byColumn.size(); ++c) {
        for (const auto* piece : byColumn[c]) {
            columnsOfBlock[piece->block].insert(c);
        }
    }
    for (auto& pieces : byColumn) {
        if (static_cast<double>(std::ranges::count_if(pieces, [](const CellPiece* p) {
                return p->listed;
            })) >= labelShare * static_cast<double>(pieces.size())) {
            return; // a list's labels beside its items' text, or a list set in columns
        }
        std::vector<std::size_t> lengths;
        std::map<const PDFContentItem*, std::size_t> linesOfBlock;
        for (const auto* piece : pieces) {
            lengths.push_back(piece->lineBytes());
            linesOfBlock[piece->block] += piece->lines;
        }
        std::ranges::nth_element(lengths,
                                 lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2));
        prose = prose && lengths[lengths.size() / 2] > proseLine;
        const auto inLongBlocks = std::ranges::count_if(pieces, [&](const CellPiece* p) {
            return linesOfBlock[p->block] >= blockColumnLines &&
                   columnsOfBlock[p->block].size() == 1;
        });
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
    std::vector<const CellPiece*> held;
    for (const auto* row : rows) {
        held.insert(held.end(), row->pieces.begin(), row->pieces.end());
    }
    std::vector<std::pair<double, double>> edges;
    for (const auto& column : columns) {
        edges.emplace_back(column.x0, column.x1);
    }
    add(std::move(table), shape, std::move(edges), held, bold);
    tables_.back().headers.row = tables_.back().headers.row || headed;
}

// A line set as a heading heads the rows under it when its pieces stand over two of their
// columns or more, one over each, and it is no section's number and title.
bool TableLayout::heads(const Row& line, const std::vector<const Row*>& under) {
    const auto columns = columnsOf(under);
    std::string text;
    for (const auto* piece : line.pieces) {
        text += (text.empty() ? "" : " ") + piece->text;
    }
    if (columns.size() < 2 || line.pieces.size() > columns.size() ||
        HeadingLevels::numberingDepth(text) > 0) {
        return false;
    }
    std::set<std::size_t> over;
    for (const auto* piece : line.pieces) {
        const auto c = columnOf(*piece, columns);
        if (std::min(piece->x1, columns[c].x1) <= std::max(piece->x0, columns[c].x0) ||
            !over.insert(c).second) {
            return false;
        }
    }
    return true;
}

void TableLayout::add(Table table, const std::vector<TableHeaders::Row>& shape,
                      std::vector<std::pair<double, double>> columns,
                      const std::vector<const Piece*>& pieces, const std::set<std::string>& bold) {
    const auto onPage = graphics_.find(table.page);
    table.headers =
        TableHeaders::of(shape, bold, onPage == graphics_.end() ? unpainted : onPage->second);
    Extent extent{table.page, std::move(columns), {}, {}};
    for (const auto& cell : shape.front()) {
        extent.head.push_back(Text::collapse(cell.text));
    }
    for (const auto* piece : pieces) {
        auto& tables = tablesOf_[piece->block->id];
        if (tables.empty() || tables.back() != tables_.size()) {
            tables.push_back(tables_.size());
        }
        extent.blocks.insert(piece->block->id);
        held_.insert(piece->ids.begin(), piece->ids.end());
    }
    tables_.push_back(std::move(table));
    extents_.push_back(std::move(extent));
}

void TableLayout::readGrid(std::int64_t page, const TableRules::Grid& grid,
                           const std::vector<Piece>& pieces, std::set<const Piece*>& taken,
                           const std::set<std::string>& bold) {
    const auto& xs = grid.columns;
    const auto& ys = grid.rows; // top to bottom
    std::vector<std::vector<std::vector<const CellPiece*>>> cells(
        ys.size() - 1, std::vector<std::vector<const CellPiece*>>(xs.size() - 1));
    // The column at `x`; a place left or right of the grid counts in its first or last column
    // (a run that reaches past the grid's edge).
    const auto columnAt = [&](double x) {
        const auto after = std::ranges::upper_bound(xs, x) - xs.begin();
        return static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(after - 1, 0, static_cast<std::ptrdiff_t>(xs.size()) - 2));
    };
    std::deque<CellPiece> parts; // pieces drawn across a column's edge, parted at it
    std::map<const CellPiece*, const CellPiece*> whole; // of each part
    for (const auto& piece : pieces) {
        const auto x = (piece.x0 + piece.x1) / 2;
        const auto y = piece.middle();
        if (taken.contains(&piece) || x <= xs.front() || x >= xs.back() || y >= ys.front() ||
            y <= ys.back()) {
            continue;
        }
        const auto r = static_cast<std::size_t>(
            std::ranges::find_if(ys, [&](double edge) { return edge < y; }) - ys.begin() - 1);
        if (columnAt(piece.x0 + 1) == columnAt(piece.x1 - 1) || piece.runs.size() < 2) {
            cells[r][columnAt(x)].push_back(&piece);
            continue;
        }
        std::optional<std::size_t> open; // the column of the part being filled
        for (const auto* run : piece.runs) {
            const auto& b = *run->bounds;
            const auto c = columnAt((b[0] + b[2]) / 2);
            if (open != c) {
                parts.push_back(CellPiece{});
                parts.back().block = piece.block;
                whole[&parts.back()] = &piece;
                cells[r][c].push_back(&parts.back());
                open = c;
            }
            parts.back().take(*run);
        }
    }
    // Rows and columns without text are left out (the grid's edges may part merged cells), the
    // white space in them going to the row above and the column to the left.
    const auto hasText = [](const std::vector<const CellPiece*>& cell) {
        return std::ranges::any_of(cell, [](const CellPiece* p) { return !p->textIds.empty(); });
    };
    std::vector<std::size_t> rows;
    std::vector<std::size_t> columns;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        if (std::ranges::any_of(cells[r], hasText)) {
            rows.push_back(r);
        }
    }
    for (std::size_t c = 0; c + 1 < xs.size(); ++c) {
        if (std::ranges::any_of(cells, [&](const auto& row) { return hasText(row[c]); })) {
            columns.push_back(c);
        }
    }
    if (rows.size() < 2 || columns.size() < 2) {
        return;
    }
    const auto keptAt = [](const std::vector<std::size_t>& kept, std::size_t at) {
        const auto after = std::ranges::upper_bound(kept, at);
        return after == kept.begin() ? 0 : static_cast<std::size_t>(after - kept.begin() - 1);
    };
    Table table{page, {}, {}, {}};
    table.rows.assign(rows.size(), std::vector<std::vector<std::string>>(columns.size()));
    std::vector<TableHeaders::Row> shape(rows.size(), TableHeaders::Row(columns.size()));
    std::vector<const CellPiece*> held;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            auto inCell = cells[r][c];
            std::ranges::sort(inCell, [](const CellPiece* a, const CellPiece* b) {
                return a->middle() != b->middle() ? a->middle() > b->middle() : a->x0 < b->x0;
            });
            const auto row = keptAt(rows, r);
            const auto column = keptAt(columns, c);
            auto& cell = table.rows[row][column];
            for (const auto* piece : inCell) {
                cell.insert(cell.end(), piece->ids.begin(), piece->ids.end());
                widenCell(shape[row][column], *piece);
                const auto part = whole.find(piece);
                taken.insert(part == whole.end() ? piece : part->second);
                held.push_back(piece);
            }
        }
    }
    std::vector<std::pair<double, double>> edges;
    for (const auto c : columns) {
        edges.emplace_back(xs[c], xs[c + 1]);
    }
    add(std::move(table), shape, std::move(edges), held, bold);
}

void TableLayout::join(const std::vector<PDFContentItem>& items,
                       const std::set<std::string>& apart) {
    // The table whose block each top-level text item is, in reading order; -1 for other text.
    std::vector<std::pair<const PDFContentItem*, int>> read;
    for (const auto& item : items) {
        if (item.kind == "text" && !apart.contains(item.id) && !Text::trim(item.text).empty()) {
            const auto found = tablesOf_.find(item.id);
            read.emplace_back(
                &item, found == tablesOf_.end() ? -1 : static_cast<int>(found->second.back()));
        }
    }
    std::vector<std::size_t> into(tables_.size()); // the table each one joined
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        into[t] = t;
    }
    for (std::size_t k = 1; k < read.size(); ++k) {
        const auto before = read[k - 1].second;
        const auto after = read[k].second;
        if (before < 0 || after < 0 || before == after ||
            read[k].first->page != read[k - 1].first->page + 1) {
            continue;
        }
        const auto target = into[static_cast<std::size_t>(before)];
        auto& whole = extents_[target];
        auto& part = extents_[static_cast<std::size_t>(after)];
        if (whole.lastPage + 1 != part.lastPage || whole.columns.size() != part.columns.size() ||
            !std::ranges::equal(whole.columns, part.columns, [](const auto& a, const auto& b) {
                const auto overlap = std::min(a.second, b.second) - std::max(a.first, b.first);
                return overlap >=
                       sameColumnShare * std::min(a.second - a.first, b.second - b.first);
            })) {
            continue;
        }
        auto& table = tables_[target];
        auto& rest = tables_[static_cast<std::size_t>(after)];
        const auto last = table.rows.size() - 1; // the row the page's end may have split
        auto from = rest.rows.begin();
        if (table.headers.row && part.head == whole.head) {
            table.repeatedHeaders.insert(table.rows.size());
            table.rows.push_back(std::move(*from++));
        }
        if (from != rest.rows.end() && from->front().empty()) {
            // Text in later columns only goes on with the cells of the row split by the page.
            for (std::size_t c = 0; c < from->size() && c < table.rows[last].size(); ++c) {
                auto& cell = table.rows[last][c];
                cell.insert(cell.end(), (*from)[c].begin(), (*from)[c].end());
            }
            ++from;
        }
        std::move(from, rest.rows.end(), std::back_inserter(table.rows));
        rest.rows.clear();
        whole.lastPage = part.lastPage;
        into[static_cast<std::size_t>(after)] = target;
        for (const auto& block : part.blocks) {
            for (auto& index : tablesOf_[block]) {
                index = index == static_cast<std::size_t>(after) ? target : index;
            }
        }
    }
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
