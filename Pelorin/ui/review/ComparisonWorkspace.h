#pragma once

#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace pelorin {

class ComparisonPreviewImage;
struct LocalProject;
class ComparisonWorkspaceModel;
class PDFCanvas;

// Compares the original PDF with the checked output of the last validation: side by side in two
// canvases that turn their pages together, or as the difference picture of one page. Above the
// pages it says what the recorded appearance comparison found in the document and on the page
// shown. The sheet only reads its project copy.
class ComparisonWorkspace final : public QWidget {
    Q_OBJECT

public:
    // The sheet of the installed application: the difference picture renders with the page layer
    // on the process's shared thread pool, so that closing the sheet never waits for it.
    ComparisonWorkspace(const LocalProject& project, std::function<void()> close,
                        QWidget* parent = nullptr);
    ComparisonWorkspace(std::unique_ptr<ComparisonWorkspaceModel> model,
                        std::function<void()> close, QWidget* parent = nullptr);
    ~ComparisonWorkspace() override;

    ComparisonWorkspaceModel& model() const { return *model_; }
    PDFCanvas* originalCanvas() const { return originalCanvas_; }
    PDFCanvas* outputCanvas() const { return outputCanvas_; }
    QComboBox* pagePicker() const { return pagePicker_; }
    QToolButton* changedPagesMenu() const { return changedPages_; }
    ComparisonPreviewImage* previewImage() const { return previewImage_; }
    QLabel* unavailableDescription() const { return unavailableDescription_; }
    // The preview area's page shown now: 0 rendering, 1 the picture, 2 unavailable.
    int previewPage() const;

private:
    QWidget* makeToolbar();
    QWidget* makeModePicker();
    QWidget* makeEvidence();
    QWidget* makePages();
    QWidget* makeCanvasColumn(const QString& heading, PDFCanvasState& state, PDFCanvas*& canvas);
    QWidget* makeChanges();
    QWidget* makeRendering();
    QWidget* makeUnavailable();
    void refreshPage();
    void refreshMode();
    void refreshPreview();
    void fitPages();

    std::unique_ptr<ComparisonWorkspaceModel> model_;
    PDFCanvasState original_;
    PDFCanvasState output_;
    // The segments of the view picker, in the order of the modes.
    std::array<QToolButton*, 2> modes_{};
    QToolButton* previous_ = nullptr;
    QComboBox* pagePicker_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* pageLine_ = nullptr;
    QToolButton* changedPages_ = nullptr;
    QStackedWidget* content_ = nullptr;
    PDFCanvas* originalCanvas_ = nullptr;
    PDFCanvas* outputCanvas_ = nullptr;
    QStackedWidget* previewArea_ = nullptr;
    ComparisonPreviewImage* previewImage_ = nullptr;
    QLabel* unavailableDescription_ = nullptr;
};

} // namespace pelorin
