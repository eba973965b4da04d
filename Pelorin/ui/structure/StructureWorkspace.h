#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;

namespace pelorin {

class SheetWindowGuard;

class AnnouncingLabel;
class Announcer;
class StructureElementColumn;
class StructureHostedSheets;
class StructurePageColumn;
class StructurePropertyEditor;
class StructureWorkspaceHost;
class StructureWorkspaceModel;

// The structure workspace sheet: the whole tag structure of the open document as one plan,
// edited on the workspace's own copy. A header with Cancel (Escape) and "Save draft" (Return),
// the workspace's error line, and three columns the person resizes: the element list, the page
// or draft reading preview, and the property editor; an empty state instead when the document
// cannot be edited here. It starts from the project when first shown, asks before leaving with
// unsaved changes, presents the sheets it hosts, and closes through `close` when the workspace
// asks to. Closing its window is Cancel.
class StructureWorkspace final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize wanted{1120, 740};

    StructureWorkspace(std::unique_ptr<StructureWorkspaceHost> host, Announcer& announcer,
                       std::function<void()> close, QWidget* parent = nullptr);
    ~StructureWorkspace() override;

    StructureWorkspaceModel& model() const { return *model_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }
    AnnouncingLabel* errorLine() const { return error_; }
    StructureElementColumn* elements() const { return elements_; }
    StructurePageColumn* pageColumn() const { return page_; }
    StructurePropertyEditor* properties() const { return properties_; }
    QSplitter* columns() const { return columns_; }
    const StructureHostedSheets& hostedSheets() const { return *sheets_; }
    // The leave confirmation while it is open.
    QMessageBox* leaveConfirmation() const { return confirmation_; }
    // Whether the empty state shows in place of the columns.
    bool showsEmptyState() const;
    // The plan is being prepared: the sheet says so in place of its columns.
    bool showsPreparing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeColumns();
    QWidget* makeEmptyState();
    QWidget* makePreparing();
    void tintError();
    void refresh();
    void refreshError();
    void refreshLeaving();
    void leave();

    std::unique_ptr<StructureWorkspaceHost> host_;
    std::unique_ptr<StructureWorkspaceModel> model_;
    std::function<void()> close_;
    Announcer& announcer_;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    QSplitter* columns_ = nullptr;
    StructureElementColumn* elements_ = nullptr;
    StructurePageColumn* page_ = nullptr;
    StructurePropertyEditor* properties_ = nullptr;
    StructureHostedSheets* sheets_ = nullptr;
    QPointer<QMessageBox> confirmation_;
    bool started_ = false;
    SheetWindowGuard* windowGuard_ = nullptr;
};

} // namespace pelorin
