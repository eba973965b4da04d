#pragma once

#include "Pelorin/model/tools/FormBuilderModel.h"
#include "Pelorin/ui/widgets/canvas/CanvasSource.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QDialog>
#include <QPointer>
#include <QSize>

#include <memory>

class QLabel;
class QListWidget;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace pelorin {

class AnnouncingLabel;
class Announcer;
class DocumentModel;
class EmptyStateView;
class FormControlEditor;
class RegionPage;

// The sheet "Build form controls": the drafted controls in a list with Add, Remove, Earlier and
// Later, the control editor of the selected one and its page, on which its rectangle is dragged.
// A thin view over `FormBuilderModel`: Cancel (also Escape and closing the window) asks before
// dropping changes, "Save form draft" stores the whole list or shows the refusal.
class FormWorkspace final : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize wanted{1060, 700};

    // Loads the list from the host at once: the sheet is built afresh each time it is shown.
    // `opener` reads the original PDF for the page pane.
    FormWorkspace(std::unique_ptr<FormBuilderHost> host, Announcer& announcer,
                  QWidget* parent = nullptr, CanvasOpener opener = PDFCanvas::defaultOpener());
    ~FormWorkspace() override;

    // Opens the builder over the open document, window-modal over `over`'s window (the document
    // tools sheet); it deletes itself once closed.
    static FormWorkspace* open(DocumentModel& editor, Announcer& announcer, QWidget& over);

    FormBuilderModel& model() const { return *model_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* earlierButton() const { return earlier_; }
    QPushButton* laterButton() const { return later_; }
    QListWidget* controlList() const { return list_; }
    FormControlEditor* editor() const { return editor_; }
    RegionPage* page() const { return page_; }
    AnnouncingLabel* errorLine() const { return error_; }
    // The discard question while it is open.
    QMessageBox* discardConfirmation() const { return confirmation_; }

public slots:
    // Escape and closing the window: Cancel, which asks first when something changed.
    void reject() override;

private:
    QWidget* buildHeader();
    QWidget* buildWork(CanvasOpener opener);
    QWidget* buildList();
    void refresh();
    void refreshList();
    void refreshError();
    void refreshConfirmation();
    void leave();

    std::unique_ptr<FormBuilderHost> host_;
    std::unique_ptr<FormBuilderModel> model_;
    Announcer& announcer_;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* earlier_ = nullptr;
    QPushButton* later_ = nullptr;
    QStackedWidget* selection_ = nullptr;
    QScrollArea* editorPane_ = nullptr;
    FormControlEditor* editor_ = nullptr;
    RegionPage* page_ = nullptr;
    QPointer<QMessageBox> confirmation_;
    bool leaving_ = false;
};

} // namespace pelorin
