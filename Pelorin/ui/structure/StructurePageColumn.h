#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QStackedWidget;

namespace pelorin {

class PDFCanvas;
class PDFCanvasState;
class StructureDraftPreview;
class StructureWorkspaceModel;

// The middle column of the structure workspace: the switch "Reading preview", then either the
// draft reading preview of the plan or the page of the original PDF with the numbered reading
// order of the plan over it, on the page of the selection. Picking a tag on the page selects its
// element in the workspace. Without an open project only the switch shows.
class StructurePageColumn final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 320;

    explicit StructurePageColumn(StructureWorkspaceModel& workspace, QWidget* parent = nullptr);
    ~StructurePageColumn() override;

    QCheckBox* previewSwitch() const { return switch_; }
    StructureDraftPreview* preview() const { return preview_; }
    PDFCanvas* canvas() const { return canvas_; }
    // Whether the draft reading preview shows in place of the page.
    bool showsPreview() const;
    // Whether the page shows.
    bool showsPage() const;

private:
    QWidget* makePreview();
    void refresh();
    void refreshCanvas();

    StructureWorkspaceModel& workspace_;
    std::unique_ptr<PDFCanvasState> canvasState_;
    QCheckBox* switch_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    StructureDraftPreview* preview_ = nullptr;
    PDFCanvas* canvas_ = nullptr;
};

} // namespace pelorin
