#pragma once

#include "Pelorin/model/ColorWorkspaceModel.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace pelorin {

class SheetWindowGuard;

class AnnouncingLabel;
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
class ColorWorkspace final : public QWidget {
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
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }
    AnnouncingLabel* errorLine() const { return error_; }
    QAbstractButton* modeButton(ColorWorkspaceModel::Mode mode) const;
    ContrastPanel* contrastPanel() const { return contrast_; }
    GraphicsPanel* graphicsPanel() const { return graphics_; }
    ColorsMode* colorsMode() const { return colors_; }
    // The discard question while it is open.
    QMessageBox* discardConfirmation() const { return confirmation_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePicker();
    void tintError();
    void refresh();
    void refreshReport();
    void refreshError();
    void refreshConfirmation();
    void leave();

    std::unique_ptr<ColorWorkspaceHost> host_;
    std::unique_ptr<ColorWorkspaceModel> model_;
    std::unique_ptr<PDFCanvasState> canvas_;
    std::function<void()> close_;
    Announcer& announcer_;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    std::vector<QPushButton*> modes_;
    QStackedWidget* content_ = nullptr;
    ContrastPanel* contrast_ = nullptr;
    GraphicsPanel* graphics_ = nullptr;
    ColorsMode* colors_ = nullptr;
    QPointer<QMessageBox> confirmation_;
    SheetWindowGuard* windowGuard_ = nullptr;
};

} // namespace pelorin
