#pragma once

#include "Pelorin/model/tools/NavigationModel.h"
#include "Pelorin/ui/widgets/sheets/ModeSheet.h"

#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QPushButton;

namespace pelorin {

class Announcer;
class BookmarkEditor;
class DocumentModel;
class PageLabelEditor;

// The "Document navigation" sheet: a header with Cancel (Escape) and "Save draft", the
// "Navigation" picker between bookmarks and page labels, the editor's error line, and the mode's
// editor (or the reason the document's navigation cannot be edited). It presents the heading
// proposal over itself, asks before leaving with unsaved changes and closes through `close` when
// the editor is done; closing its window is Cancel.
class NavigationWorkspace final : public ModeSheet {
    Q_OBJECT

public:
    static constexpr QSize wanted{780, 650};
    // The heading proposal sheet it presents over itself.
    static constexpr QSize proposalSize{680, 600};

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
    QPushButton* modeButton(NavigationModel::Mode mode) const;
    QLabel* reasonLine() const { return reason_; }
    BookmarkEditor* bookmarks() const { return bookmarks_; }
    PageLabelEditor* pageLabels() const { return pageLabels_; }
    // The heading proposal while it is open.
    QDialog* proposalSheet() const { return proposalSheet_; }

private:
    void refresh();
    void refreshConfirmation();
    void refreshProposal();

    std::unique_ptr<NavigationHost> host_;
    std::unique_ptr<NavigationModel> model_;
    QLabel* reason_ = nullptr;
    BookmarkEditor* bookmarks_ = nullptr;
    PageLabelEditor* pageLabels_ = nullptr;
    QPointer<QDialog> proposalSheet_;
};

} // namespace pelorin
