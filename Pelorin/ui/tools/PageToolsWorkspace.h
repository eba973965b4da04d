#pragma once

#include "Pelorin/model/tools/PageToolsState.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QFrame;
class QLabel;
class QListView;
class QPushButton;

namespace pelorin {

class AnnouncingLabel;
class Announcer;
class PagePlanListModel;
class PageThumbnails;
class PageToolsHost;

// The "Page tools" sheet: a thin view over PageToolsState. The header holds "Cancel" (Escape)
// and "Create new copy"; below come the explanation, the error line, the button row, the list of
// planned pages with their thumbnails, and the summary line. The list's selection is the state's
// selection; every change of the state redraws the sheet. Closing the sheet in any way drops
// the plan.
class PageToolsWorkspace final : public QWidget {
    Q_OBJECT

public:
    PageToolsWorkspace(std::unique_ptr<PageToolsHost> host, Announcer& announcer,
                       std::function<void()> close, QWidget* parent = nullptr);
    ~PageToolsWorkspace() override;

    PageToolsState& state() { return *state_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* createButton() const { return create_; }
    // The button of the row titled `title` (one of PageToolsState's titles).
    QPushButton* rowButton(const char* title) const;
    QLabel* explanation() const { return explanation_; }
    AnnouncingLabel* errorLine() const { return error_; }
    QListView* list() const { return list_; }
    QLabel* summary() const { return summary_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeButtonRow();
    void refresh();
    std::set<std::int64_t> shownSelection() const;
    void showSelection();
    void selectionEdited();
    void thumbnailReady(std::int64_t page);

    std::unique_ptr<PageToolsHost> host_;
    std::unique_ptr<PageToolsState> state_;
    PageThumbnails* thumbnails_ = nullptr;
    PagePlanListModel* rows_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* create_ = nullptr;
    QLabel* explanation_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    // A button of the row: its title, when it is enabled, and whether it rearranges pages (and
    // so is offered only for documents without tags and form fields).
    struct RowButton {
        const char* title;
        QPushButton* button;
        bool (PageToolsState::*enabled)() const;
        bool rearranging;
    };
    std::vector<RowButton> rowButtons_;
    std::vector<QFrame*> rowDividers_;
    QListView* list_ = nullptr;
    QLabel* summary_ = nullptr;
    // While the view is made to follow the state, its selection signals are not the person's.
    bool following_ = false;
};

} // namespace pelorin
