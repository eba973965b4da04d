#pragma once

#include "Pelorin/model/tools/HeadingProposalModel.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;

namespace pelorin {

// The sheet "Bookmarks from headings": one checkable row per proposed heading, indented by its
// level, and the buttons that tick all, clear, and add the ticked headings as bookmarks. A thin
// view over HeadingProposalModel.
class HeadingProposalView final : public QWidget {
    Q_OBJECT

public:
    // `add` receives the approved entries; `close` dismisses the sheet.
    HeadingProposalView(HeadingOutlineProposal proposal, HeadingProposalModel::Add add,
                        std::function<void()> close, QWidget* parent = nullptr);

    HeadingProposalModel& model() { return model_; }
    const std::vector<QCheckBox*>& rows() const { return rows_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* addButton() const { return add_; }

private:
    void refresh();

    HeadingProposalModel model_;
    std::vector<QCheckBox*> rows_;
    QPushButton* selectAll_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace pelorin
