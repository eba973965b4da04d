#pragma once

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/model/colour/ContrastPanelState.h"
#include "Pelorin/ui/widgets/canvas/CanvasContent.h"
#include "Pelorin/ui/widgets/canvas/CanvasOverlay.h"

#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace pelorin {

class PDFCanvas;
class PDFCanvasState;

// The frame both contrast panels share: the controls row (check, progress and "Cancel check",
// an optional button of the panel's own, the draft count), an optional notice, and the content
// area that shows the placeholder, nothing, or the three panes of a report: the list of measured
// items, the detail column the panel fills, and the page canvas.
class ContrastCheckFrame final : public QWidget {
    Q_OBJECT

public:
    struct Placeholder {
        QString symbol;
        QString title;
        QString description;
    };

    // "Check" and "Cancel check" start and cancel the workspace's check.
    ContrastCheckFrame(const char* identifier, Placeholder placeholder,
                       ColorWorkspaceModel& workspace, PDFCanvasState& canvas,
                       QWidget* parent = nullptr);

    QPushButton* checkButton() const { return check_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Hidden unless the panel shows it.
    QPushButton* panelButton() const { return panelButton_; }
    QLabel* notice() const { return notice_; }
    QListWidget* list() const { return list_; }
    QVBoxLayout* detail() const { return detail_; }
    // The first entry of the detail column.
    QLabel* headline() const { return headline_; }
    PDFCanvas* canvas() const { return canvas_; }
    PanelContent content() const;

    void showControls(const CheckControls& controls);
    void showContent(PanelContent content);
    // Replaces the rows when they changed, keeping the selection on `selected`. `sample` draws
    // a row's colour sample from its foreground and background alone.
    void showRows(const std::vector<IssueRow>& rows,
                  const std::function<QIcon(const IssueRow&)>& sample,
                  const std::optional<std::string>& selected);

    // The checked output (else the original) of `project` under an identity made of `prefix`
    // and the project's revision, so that the canvas reloads with every revision.
    static CanvasContent measuredPage(const std::optional<LocalProject>& project,
                                      const std::string& prefix);

signals:
    // The user selected another row (its id).
    void rowSelected(const std::string& id);

private:
    QWidget* makeResults();

    QPushButton* check_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* panelButton_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* notice_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QListWidget* list_ = nullptr;
    QVBoxLayout* detail_ = nullptr;
    QLabel* headline_ = nullptr;
    PDFCanvas* canvas_ = nullptr;
    PDFCanvasState& canvasState_;
    std::vector<IssueRow> rows_;
};

// A wrapping label of the detail column; `secondary` gives it the caption style.
QLabel* detailLabel(QWidget* parent, bool secondary);
// The rectangles as the canvas outlines them.
PageMarkers pageMarkers(const PageRects& rects);

} // namespace pelorin
