#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListView;
class QStackedWidget;

namespace pelorin {

class DocumentModel;
class StructurePreviewLoader;
class StructurePreviewRowModel;

// Lists what the tags of the open document expose, in tag order, with the draft applied: a
// reading aid, not evidence, as its caption says. The rows load when the sheet is built and again
// whenever the open project changes its revision or is replaced; choosing a row selects its
// element in the document, and a selection made elsewhere shows here when its element has a row.
class StructurePreviewSheet final : public QWidget {
    Q_OBJECT

public:
    StructurePreviewSheet(DocumentModel& editor, std::function<void()> close,
                          QWidget* parent = nullptr);
    ~StructurePreviewSheet() override;

    QLabel* summary() const { return summary_; }
    QListView* list() const { return list_; }
    const StructurePreviewRowModel& rows() const { return *rows_; }
    // Whether the empty state shows in place of the list.
    bool showsEmptyState() const;

private:
    QWidget* makeInformation();
    QWidget* makeEmptyState();
    void projectChanged();
    void showSelection();
    void listSelectionChanged();

    DocumentModel& editor_;
    std::unique_ptr<StructurePreviewLoader> loader_;
    StructurePreviewRowModel* rows_ = nullptr;
    QLabel* summary_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QListView* list_ = nullptr;
    // The list is being brought in line with the model's selection.
    bool following_ = false;
};

} // namespace pelorin
