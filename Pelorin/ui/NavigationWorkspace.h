#pragma once

#include "Pelorin/model/NavigationModel.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace pelorin {

class AnnouncingLabel;
class Announcer;
class BookmarkEditor;
class DocumentModel;
class PageLabelEditor;
class SheetWindowGuard;

// The "Document navigation" sheet: a header with Cancel (Escape) and "Save draft", the
// "Navigation" picker between bookmarks and page labels, the editor's error line, and the mode's
// editor (or the reason the document's navigation cannot be edited). It presents the heading
// proposal over itself, asks before leaving with unsaved changes and closes through `close` when
// the editor is done; closing its window is Cancel.
class NavigationWorkspace final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize wanted{780, 650};

    // Loads the drafts from the host at once: the sheet is built afresh each time it is shown.
    NavigationWorkspace(std::unique_ptr<NavigationHost> host, Executor& executor,
                        NavigationModel::HeadingReader headings, Announcer& announcer,
                        std::function<void()> close, QWidget* parent = nullptr);
    // The sheet of the running application: over the open document, its headings titled by the
    // page layer.
    static NavigationWorkspace* make(DocumentModel& editor, Announcer& announcer,
                                     std::function<void()> close);
    ~NavigationWorkspace() override;

    NavigationModel& model() const { return *model_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* modeButton(NavigationModel::Mode mode) const;
    AnnouncingLabel* errorLine() const { return error_; }
    QLabel* reasonLine() const { return reason_; }
    BookmarkEditor* bookmarks() const { return bookmarks_; }
    PageLabelEditor* pageLabels() const { return pageLabels_; }
    // The discard question and the heading proposal while they are open.
    QMessageBox* discardConfirmation() const { return confirmation_; }
    QDialog* proposalSheet() const { return proposalSheet_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePicker();
    void tint();
    void refresh();
    void refreshError();
    void refreshConfirmation();
    void refreshProposal();
    void leave();

    std::unique_ptr<NavigationHost> host_;
    std::unique_ptr<NavigationModel> model_;
    std::function<void()> close_;
    Announcer& announcer_;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    std::vector<QPushButton*> modes_;
    AnnouncingLabel* error_ = nullptr;
    QLabel* reason_ = nullptr;
    QStackedWidget* content_ = nullptr;
    BookmarkEditor* bookmarks_ = nullptr;
    PageLabelEditor* pageLabels_ = nullptr;
    QPointer<QMessageBox> confirmation_;
    QPointer<QDialog> proposalSheet_;
    SheetWindowGuard* windowGuard_ = nullptr;
};

} // namespace pelorin
