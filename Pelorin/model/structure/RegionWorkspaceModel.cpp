#include "Pelorin/model/structure/RegionWorkspaceModel.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/pdf/PageTextSource.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/RegionSelection.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace pelorin {

namespace {

// The rectangle spanned by the corners (x1, y1) and (x2, y2) of four finite bounds numbers.
std::optional<QRectF> recordedRect(const PDFContentItem& item) {
    if (!item.bounds || item.bounds->size() != 4)
        return std::nullopt;
    const std::vector<double>& b = *item.bounds;
    if (!std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    return QRectF(std::min(b[0], b[2]), std::min(b[1], b[3]), std::abs(b[2] - b[0]),
                  std::abs(b[3] - b[1]));
}

// Where the only occurrence of `needle` in the page's text lies; none when it occurs never or
// more than once, or its characters have no boxes.
std::optional<QRectF> onlyOccurrence(const PageTextSource& text, const std::u16string& needle) {
    const std::u16string& haystack = text.text();
    const std::size_t first = haystack.find(needle);
    if (first == std::u16string::npos || haystack.find(needle, first + 1) != std::u16string::npos)
        return std::nullopt;
    QRectF united;
    for (const PageRectangle& line : text.rects(
             TextRange{static_cast<std::int64_t>(first), static_cast<std::int64_t>(needle.size())}))
        united = united.united(
            QRectF(line.minX(), line.minY(), line.maxX() - line.minX(), line.maxY() - line.minY()));
    if (united.width() <= 0 || united.height() <= 0)
        return std::nullopt;
    return united;
}

// Whether the region selects an item placed at `item`. Boxes meet when their insides overlap,
// so a box that only touches the region's edge is not selected. A point or a line (an empty
// rule, a zero-width glyph run) has no inside: it is selected when the region, edges included,
// holds the point or a part of the line.
bool regionSelects(const QRectF& item, const QRectF& region) {
    if (item.width() > 0 && item.height() > 0)
        return item.intersects(region);
    return item.left() <= region.right() && item.right() >= region.left() &&
           item.top() <= region.bottom() && item.bottom() >= region.top();
}

} // namespace

const std::vector<std::string>& RegionWorkspaceModel::roles() {
    static const std::vector<std::string> all{"P",    "H1",   "H2",      "H3",      "H4",
                                              "H5",   "H6",   "Figure",  "Formula", "Caption",
                                              "Form", "Link", "Artifact"};
    return all;
}

std::map<std::string, QRectF>
RegionWorkspaceModel::indexPage(const std::vector<PDFContentItem>& items,
                                const PageTextSource* text) {
    std::map<std::string, QRectF> bounds;
    // How many items of the page have each text, counted once: a dense page holds tens of
    // thousands.
    std::unordered_map<std::string_view, std::size_t> texts;
    if (text)
        for (const PDFContentItem& item : items)
            ++texts[item.text];
    for (const PDFContentItem& item : items) {
        if (const std::optional<QRectF> rect = recordedRect(item)) {
            bounds[item.id] = *rect;
            continue;
        }
        if (item.kind != "text" || item.text.empty() || !text || texts[item.text] != 1)
            continue;
        if (const std::optional<QRectF> rect = onlyOccurrence(*text, Text::toUtf16(item.text)))
            bounds[item.id] = *rect;
    }
    return bounds;
}

std::string RegionWorkspaceModel::title(const PDFContentItem& item) {
    if (!item.text.empty())
        return item.text;
    QStringList words = QString::fromStdString(item.kind).split(QLatin1Char(' '));
    for (QString& word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return (words.join(QLatin1Char(' ')) + QStringLiteral(" with no text")).toStdString();
}

RegionWorkspaceModel::RegionWorkspaceModel(Shared<PDFInspection> inspection, CurrentPlan plan,
                                           int startPage, CanEdit canEdit, Apply apply,
                                           QObject* parent)
    : QObject(parent), inspection_(std::move(inspection)), plan_(std::move(plan)),
      canEdit_(std::move(canEdit)), apply_(std::move(apply)) {
    page_ = std::min(pageCount(), std::max(startPage, 1));
    if (page_ < 1)
        page_ = 1;
}

int RegionWorkspaceModel::pageCount() const {
    return static_cast<int>(std::clamp<std::int64_t>(inspection_->pageCount, 0, 1'000'000'000));
}

void RegionWorkspaceModel::setPage(int page) {
    if (!hasPages() || page < 1 || page > pageCount() || page == page_)
        return;
    page_ = page;
    items_.reset();
    bounds_.clear();
    selected_.clear();
    error_.reset();
    emit changed();
}

void RegionWorkspaceModel::pageTextRead(int page, const PageTextSource* text) {
    if (!hasPages() || page != page_)
        return;
    bounds_ = indexPage(items(), text);
    emit changed();
}

const std::vector<PDFContentItem>& RegionWorkspaceModel::items() const {
    if (!items_)
        items_ = ownedItems();
    return *items_;
}

std::vector<PDFContentItem> RegionWorkspaceModel::ownedItems() const {
    std::vector<PDFContentItem> onPage;
    if (!hasPages())
        return onPage;
    std::unordered_set<std::string> owned;
    for (const StructureItem& element : plan_())
        owned.insert(element.content.begin(), element.content.end());
    visitAllContentItems(*inspection_, [&](const PDFContentItem& item) {
        if (item.page == page_ && owned.contains(item.id))
            onPage.push_back(item);
    });
    return onPage;
}

void RegionWorkspaceModel::rereadPlan() {
    std::vector<PDFContentItem> now = ownedItems();
    // Items never worked out were never shown: only a selection they no longer hold changes.
    const bool shown = items_.has_value();
    if (shown && now.size() == items_->size() &&
        std::equal(now.begin(), now.end(), items_->begin(),
                   [](const PDFContentItem& a, const PDFContentItem& b) { return a.id == b.id; }))
        return;
    std::unordered_set<std::string_view> offered;
    for (const PDFContentItem& item : now)
        offered.insert(item.id);
    const auto dropped =
        std::erase_if(selected_, [&](const std::string& id) { return !offered.contains(id); });
    items_ = std::move(now);
    if (shown || dropped > 0)
        emit changed();
}

std::int64_t RegionWorkspaceModel::unverifiedCount() const {
    return static_cast<std::int64_t>(items().size()) - static_cast<std::int64_t>(bounds_.size());
}

std::string RegionWorkspaceModel::status() const {
    return std::to_string(selected_.size()) + " selected \u00b7 " +
           std::to_string(unverifiedCount()) + " without a verified position";
}

void RegionWorkspaceModel::setX(double value) {
    x_ = value;
    emit changed();
}

void RegionWorkspaceModel::setY(double value) {
    y_ = value;
    emit changed();
}

void RegionWorkspaceModel::setWidth(double value) {
    width_ = value;
    emit changed();
}

void RegionWorkspaceModel::setHeight(double value) {
    height_ = value;
    emit changed();
}

void RegionWorkspaceModel::choose(const QRectF& region) {
    x_ = region.x();
    y_ = region.y();
    width_ = region.width();
    height_ = region.height();
    select();
}

void RegionWorkspaceModel::select() {
    const bool valid = std::isfinite(x_) && std::isfinite(y_) && std::isfinite(width_) &&
                       std::isfinite(height_) && width_ > 0 && height_ > 0 &&
                       width_ <= largestSide && height_ <= largestSide;
    if (!valid) {
        setError(std::string(invalidRegion));
        return;
    }
    const QRectF region = rectangle();
    selected_.clear();
    for (const auto& [id, rect] : bounds_)
        if (regionSelects(rect, region))
            selected_.insert(id);
    error_.reset();
    emit changed();
}

void RegionWorkspaceModel::setTicked(const std::string& id, bool on) {
    if (on)
        selected_.insert(id);
    else
        selected_.erase(id);
    emit changed();
}

std::vector<QRectF> RegionWorkspaceModel::selectedBounds() const {
    std::vector<QRectF> rects;
    for (const std::string& id : selected_)
        if (const auto found = bounds_.find(id); found != bounds_.end())
            rects.push_back(found->second);
    return rects;
}

void RegionWorkspaceModel::setRole(const std::string& role) {
    if (std::find(roles().begin(), roles().end(), role) == roles().end() || role == role_)
        return;
    role_ = role;
    emit changed();
}

bool RegionWorkspaceModel::canCommit() const {
    return hasPages() && !selected_.empty() && canEdit_();
}

void RegionWorkspaceModel::commit(bool grouping) {
    try {
        if (!canEdit_())
            throw LocalError(std::string(editingUnavailable));
        if (grouping) {
            auto [plan, section] = RegionSelection::group(selected_, plan_(), *inspection_);
            apply_(std::move(plan), std::move(section));
        } else {
            apply_(RegionSelection::assign(role_, selected_, plan_(), *inspection_), std::nullopt);
        }
    } catch (const LocalError& failure) {
        setError(failure.sentence());
        return;
    }
    selected_.clear();
    // The host's plan is the one just handed back.
    items_.reset();
    x_ = y_ = width_ = height_ = 0;
    error_.reset();
    emit changed();
}

void RegionWorkspaceModel::setError(std::optional<std::string> error) {
    error_ = std::move(error);
    emit changed();
}

} // namespace pelorin
