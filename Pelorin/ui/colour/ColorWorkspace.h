#pragma once

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/ui/widgets/sheets/ModeSheet.h"

#include <QSize>

#include <functional>
#include <memory>

class QAbstractButton;

namespace pelorin {

class Announcer;
class ColorsMode;
class ContrastPanel;
class DocumentModel;
class Executor;
class GraphicsPanel;
class PDFCanvasState;

// The "Document colors" sheet: a header with Cancel (Escape) and "Save color draft", the note on
// what a colour change affects, the workspace's error line, the "View" picker and its three
// modes. It asks before leaving with unsaved changes and closes through `close` when the
// workspace is done; closing its window is Cancel.
class ColorWorkspace final : public ModeSheet {
    Q_OBJECT

public:
    static constexpr QSize wanted{1000, 650};

    ColorWorkspace(std::unique_ptr<ColorWorkspaceHost> host, Executor& executor,
                   ContrastMeasure measure, Announcer& announcer, std::function<void()> close,
                   QWidget* parent = nullptr);
    // The sheet of the running application: over the open document, measured by the page layer.
    static ColorWorkspace* make(DocumentModel& editor, Announcer& announcer,
                                std::function<void()> close);
    ~ColorWorkspace() override;

    ColorWorkspaceModel& model() const { return *model_; }
    QAbstractButton* modeButton(ColorWorkspaceModel::Mode mode) const;
    ContrastPanel* contrastPanel() const { return contrast_; }
    GraphicsPanel* graphicsPanel() const { return graphics_; }
    ColorsMode* colorsMode() const { return colors_; }

private:
    void refresh();
    void refreshConfirmation();

    std::unique_ptr<ColorWorkspaceHost> host_;
    std::unique_ptr<ColorWorkspaceModel> model_;
    std::unique_ptr<PDFCanvasState> canvas_;
    ContrastPanel* contrast_ = nullptr;
    GraphicsPanel* graphics_ = nullptr;
    ColorsMode* colors_ = nullptr;
};

} // namespace pelorin
