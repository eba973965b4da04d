#pragma once

#include "core/base/Shared.h"
#include "core/model/PDFContentItem.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <QObject>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

class PageTextSource;

// The state of the page-region sheet: a page of the document, a rectangle on it in PDF points,
// the content items of that page that the structure plan owns, which of them lie in the
// rectangle, and the two actions on the chosen items (one role for all of them, or a new section
// around them). Positions come from each item's recorded bounds, or for text from its one exact
// occurrence in the page's text. The model never keeps a plan: it reads the host's current plan
// whenever it needs one, so that every action builds on what the host holds at that moment, and
// hands each result back through `apply`. The items of the shown page are worked out from the
// plan once for each page, after each action and when the host says its plan may have changed.
class RegionWorkspaceModel final : public QObject {
    Q_OBJECT

public:
    using CanEdit = std::function<bool()>;
    // The host's plan as it stands when asked.
    using CurrentPlan = std::function<std::vector<StructureItem>()>;
    // Takes a new plan and the id of the element to select; throws LocalError when it refuses.
    using Apply =
        std::function<void(std::vector<StructureItem> plan, std::optional<std::string> select)>;
    using Selection = std::set<std::string, std::less<>>;

    // The side a region may have at most, in points.
    static constexpr double largestSide = 20000;
    static constexpr std::string_view invalidRegion =
        "Drag a rectangle on the page first, or enter its size in points.";
    static constexpr std::string_view editingUnavailable = "Editing is unavailable.";
    static constexpr std::string_view unverifiedCaption = "Select manually; position not verified";

    // The roles the assign action offers, in order.
    static const std::vector<std::string>& roles();

    // The known positions of `items` on a page, by item id: from four finite bounds numbers, or
    // for text without them from its only occurrence in `text` when no other item has the same
    // text. Null `text` is a page without text.
    static std::map<std::string, QRectF> indexPage(const std::vector<PDFContentItem>& items,
                                                   const PageTextSource* text);
    // The item's text, or its kind with each word capitalised followed by " with no text".
    static std::string title(const PDFContentItem& item);

    // `startPage` is held within 1 and the page count. The inspection is shared with the host.
    RegionWorkspaceModel(Shared<PDFInspection> inspection, CurrentPlan plan, int startPage,
                         CanEdit canEdit, Apply apply, QObject* parent = nullptr);

    const PDFInspection& inspection() const { return *inspection_; }
    // False for a document without pages: there is no page to show, select on or act on.
    bool hasPages() const { return inspection_->pageCount >= 1; }
    int pageCount() const;
    // 1-based.
    int page() const { return page_; }
    // Shows another page (within 1 and the page count; others are ignored): its positions are
    // forgotten until its text is read, and the selection and message are cleared. The
    // coordinates stay.
    void setPage(int page);
    // The text of `page` was read: its positions are indexed. Null `text` is a page that gave
    // no text. Text of a page no longer shown is ignored.
    void pageTextRead(int page, const PageTextSource* text);

    // The items of the shown page that the plan owns, in inspection order.
    const std::vector<PDFContentItem>& items() const;
    // The host's plan may have changed: the items of the page are worked out again, and the
    // selection keeps only items still offered.
    void rereadPlan();
    const std::map<std::string, QRectF>& bounds() const { return bounds_; }
    // The items counted as without a verified position: items less known positions.
    std::int64_t unverifiedCount() const;
    // "N selected · M without a verified position".
    std::string status() const;

    double x() const { return x_; }
    double y() const { return y_; }
    double width() const { return width_; }
    double height() const { return height_; }
    // Typed coordinates change the values only; select() uses them.
    void setX(double value);
    void setY(double value);
    void setWidth(double value);
    void setHeight(double value);
    QRectF rectangle() const { return QRectF(x_, y_, width_, height_); }

    // A dragged rectangle: sets the coordinates and selects.
    void choose(const QRectF& region);
    // Selects the items whose known position meets the rectangle, or says the rectangle is not
    // valid and keeps the selection.
    void select();
    const Selection& selected() const { return selected_; }
    void setTicked(const std::string& id, bool on);
    // Known positions of the selected items.
    std::vector<QRectF> selectedBounds() const;

    const std::string& role() const { return role_; }
    // One of roles(); any other value is ignored.
    void setRole(const std::string& role);

    bool canCommit() const;
    // Gives the selected items' elements the role (or wraps them in a new section) on the
    // host's current plan and hands the result to `apply`. On success the selection and
    // coordinates are cleared; on failure only the message changes.
    void commit(bool grouping);

    const std::optional<std::string>& error() const { return error_; }

signals:
    void changed();

private:
    void setError(std::optional<std::string> error);
    // The items of the shown page that the current plan owns.
    std::vector<PDFContentItem> ownedItems() const;

    Shared<PDFInspection> inspection_;
    CurrentPlan plan_;
    CanEdit canEdit_;
    Apply apply_;
    int page_ = 1;
    double x_ = 0;
    double y_ = 0;
    double width_ = 0;
    double height_ = 0;
    Selection selected_;
    std::map<std::string, QRectF> bounds_;
    // The items of the shown page, worked out when first asked for.
    mutable std::optional<std::vector<PDFContentItem>> items_;
    std::string role_ = "P";
    std::optional<std::string> error_;
};

} // namespace pelorin
