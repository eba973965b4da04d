#pragma once

#include <QFrame>

#include <cstdint>

class QLabel;
class QToolButton;

namespace pelorin {

class DocumentModel;
class PDFCanvasState;

// The strip under the canvas bar while the reading-order display is on: the selected tag's
// position in the reading order, "Previous tag" and "Next tag", which step the document's
// selection through that order, and the legend of what the overlay draws on the current page. It
// keeps no state of its own: every redraw reads the document model and the canvas's last overlay
// summary through `ReadingOrderStripState`, and the commands set the model's selection.
class ReadingOrderStrip final : public QFrame {
    Q_OBJECT

public:
    static constexpr int height = 48;

    ReadingOrderStrip(DocumentModel& editor, PDFCanvasState& canvas, QWidget* parent = nullptr);

    QLabel* position() const { return position_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QLabel* legend() const { return legend_; }

private:
    QWidget* makeLegend();
    // Redraws once after the current batch of changes, as one selection or edit changes several
    // properties in a row.
    void scheduleRefresh();
    void refresh();
    void step(std::int64_t offset);

    DocumentModel& editor_;
    PDFCanvasState& canvas_;
    bool refreshPending_ = false;

    QLabel* position_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* legend_ = nullptr;
};

} // namespace pelorin
