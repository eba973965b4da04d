#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasOverlay.h"
#include "core/base/Uuid.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pelorin {

class ColorWorkspaceModel;
class ContrastCheckFrame;
class PDFCanvasState;

// "Text issues": the low-contrast lines of the last check, the fix of the selected line, and
// the line outlined on its page. Reads and forwards to the workspace only.
class ContrastPanel final : public QWidget {
    Q_OBJECT

public:
    ContrastPanel(ColorWorkspaceModel& workspace, PDFCanvasState& canvas,
                  QWidget* parent = nullptr);

    ContrastCheckFrame* frame() const { return frame_; }
    QPushButton* addAllButton() const;
    QPushButton* addFixButton() const { return addFix_; }
    QLabel* fixSentence() const { return fixSentence_; }
    const std::vector<QLabel*>& notes() const { return notes_; }

    void refresh();

private:
    void refreshCanvas();

    ColorWorkspaceModel& workspace_;
    ContrastCheckFrame* frame_;
    QLabel* fixSentence_ = nullptr;
    QPushButton* addFix_ = nullptr;
    QVBoxLayout* notesColumn_ = nullptr;
    std::vector<QLabel*> notes_;
    // What the canvas was last asked to show.
    std::optional<std::tuple<std::string, std::optional<Uuid>, std::optional<std::int64_t>,
                             std::optional<std::string>, PageMarkers>>
        shown_;
};

} // namespace pelorin
