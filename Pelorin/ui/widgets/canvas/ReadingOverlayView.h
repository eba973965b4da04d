#pragma once

#include "Pelorin/model/panels/ReadingOverlayContext.h"
#include "Pelorin/model/panels/ReadingOverlayPresentation.h"
#include "Pelorin/model/panels/ReadingOverlaySummary.h"
#include "Pelorin/ui/widgets/canvas/CanvasOverlay.h"
#include "core/pdf/PageTextSource.h"
#include "core/structure/ReadingRegion.h"

#include <QObject>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// What the reading-order overlay reads from, and asks of, the page view it lies on.
class ReadingOverlayHost {
public:
    virtual ~ReadingOverlayHost() = default;

    struct Page {
        std::uint64_t document = 0; // identity of the document shown
        int index = 0;              // 0-based
        PageRectangle cropBox;      // default user space
    };
    // The page shown; none without a document.
    virtual std::optional<Page> overlayPage() const = 0;
    // The shown page's text; null until it was read.
    virtual std::shared_ptr<const PageTextSource> overlayText() const = 0;
    // The part of the shown page in view, in page points; none without a document.
    virtual std::optional<QRectF> visiblePageArea() const = 0;
    // Scrolls so that `area` (page points) of the shown page is in view.
    virtual void revealPageArea(const QRectF& area) = 0;
    // What the overlay shows changed: draw it again and tell assistive technology.
    virtual void overlayChanged() = 0;
};

// Numbers the tagged content of the shown page in reading order, outlines the selection, marks
// untagged content, follows the pointer and picks a tag on a click, and says where the selection
// is when it is not on the page. It owns no widget: the canvas paints it through its page
// transform and hands it pointer events in page points.
//
// Geometry is computed only when the document, page, page text or model key changes; everything
// else is worked out again on every refresh. Refresh requests in one turn of the event loop are
// coalesced into one; a scroll refreshes at once.
class ReadingOverlayView final : public QObject, public CanvasOverlay {
    Q_OBJECT

public:
    explicit ReadingOverlayView(ReadingOverlayHost& host, QObject* parent = nullptr);

    // Receives each changed summary; the first refresh always reports one.
    void setReport(std::function<void(const ReadingOverlaySummary&)> report) {
        report_ = std::move(report);
    }
    // Sets the context (none: the overlay shows nothing of the reading order) and what it
    // highlights, then schedules a refresh.
    void setContext(std::shared_ptr<const ReadingOverlayContext> context);
    const std::shared_ptr<const ReadingOverlayContext>& context() const { return context_; }

    void scheduleRefresh();
    void refresh();

    void paint(QPainter& painter, const PageTransform& transform, int page) override;
    // A press on a selectable region selects its tag and is taken; the canvas passes a press with
    // Ctrl held on to the page instead.
    bool press(QPointF point, int page) override;
    // True when the hovered tag changed.
    bool move(QPointF point, int page) override;
    void leave() override;

    // The region a click at `point` (page points) would select.
    std::optional<ReadingRegion> selectable(QPointF point) const;

    // The elements assistive technology meets, made anew on every refresh; `generation` counts
    // the rebuilds.
    const std::vector<ReadingRegionElement>& elements() const { return elements_; }
    std::uint64_t elementsGeneration() const { return generation_; }
    // Presses element `index` of `generation`: selects its tag on the page the elements were made
    // for. Nothing for an element of an earlier generation or without a press.
    bool pressElement(std::uint64_t generation, std::size_t index);

    const std::vector<ReadingRegion>& regions() const { return regions_; }
    const std::optional<std::string>& note() const { return note_; }
    const std::optional<std::string>& hoveredTag() const { return hoveredTag_; }
    const std::set<std::string>& highlighted() const { return highlighted_; }
    // How often the geometry was computed, for the caches' tests.
    std::uint64_t geometryRuns() const { return geometryRuns_; }

    // Strokes `rect` (view points) grown by 3 as a white ring under one in the region ink, so it
    // shows on any page: the outline of the selection and of the canvas's markers.
    static void drawRing(QPainter& painter, const QRectF& rect);

    // The margin kept around a revealed region, in points.
    static constexpr double revealMargin = 24;

private:
    struct GeometryKey {
        std::uint64_t document = 0;
        int page = 0;
        std::string modelKey;
        const PageTextSource* text = nullptr;

        bool operator==(const GeometryKey&) const = default;
    };

    void clear();
    void reveal(const ReadingOverlayHost::Page& page);
    void setHovered(std::optional<std::string> tag);
    void publish(const ReadingOverlaySummary& summary);

    ReadingOverlayHost& host_;
    std::function<void(const ReadingOverlaySummary&)> report_;
    std::shared_ptr<const ReadingOverlayContext> context_;
    std::vector<ReadingRegion> regions_;
    std::optional<GeometryKey> resolved_;
    // The text the regions were located in, kept while they are.
    std::shared_ptr<const PageTextSource> resolvedText_;
    std::set<std::string> highlighted_;
    std::optional<std::string> hoveredTag_;
    std::optional<std::string> revealedTag_;
    std::optional<std::string> note_;
    std::int64_t unverified_ = 0;
    bool refreshScheduled_ = false;
    std::optional<ReadingOverlaySummary> lastSummary_;
    std::vector<ReadingRegionElement> elements_;
    std::int64_t elementsPage_ = 1;
    std::uint64_t generation_ = 0;
    std::uint64_t geometryRuns_ = 0;
};

} // namespace pelorin
