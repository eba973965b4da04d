#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace pelorin {

class ColorWorkspaceModel;
class ContrastCheckFrame;
class PDFCanvasState;

// "Graphics to review": the painted shapes and form borders below 3:1 of the last check, the
// fix or dismissal of the selected one, and its boxes outlined on its page. Reads and forwards
// to the workspace only.
class GraphicsPanel final : public QWidget {
    Q_OBJECT

public:
    GraphicsPanel(ColorWorkspaceModel& workspace, PDFCanvasState& canvas,
                  QWidget* parent = nullptr);

    ContrastCheckFrame* frame() const { return frame_; }
    QLabel* fixSentence() const { return fixSentence_; }
    QPushButton* addFixButton() const { return addFix_; }
    QPushButton* dismissButton() const { return dismiss_; }
    QLabel* complexCaption() const { return complex_; }
    QLabel* notListed() const { return notListed_; }

    void refresh();

private:
    ColorWorkspaceModel& workspace_;
    ContrastCheckFrame* frame_;
    QLabel* fixSentence_ = nullptr;
    QPushButton* addFix_ = nullptr;
    QPushButton* dismiss_ = nullptr;
    QLabel* dismissCaption_ = nullptr;
    QLabel* complex_ = nullptr;
    QLabel* notListed_ = nullptr;
};

} // namespace pelorin
