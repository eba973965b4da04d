#pragma once

#include "Pelorin/model/drafting/DraftingServices.h"
#include "Pelorin/model/drafting/TaggingProposalController.h"
#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/base/Bytes.h"
#include "core/base/Shared.h"
#include "core/model/PDFInspection.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class ProposalRowModel;
class WrappedRowList;

// The sheet "Propose tags": runs the engine's layout tagger over the original PDF, shows the
// proposal's counts, first warnings and elements (nested by depth, or only the flagged ones), and
// hands an accepted plan with its notes to the workspace through `accept`, then closes. A thin
// view over TaggingProposalController; closing it in any way cancels a run.
class TaggingProposalView final : public QDialog {
    Q_OBJECT

public:
    using Accept = TaggingProposalController::Accept;
    static constexpr QSize wanted{820, 680};

    TaggingProposalView(SharedBytes data, Shared<PDFInspection> inspection, bool replacesDraft,
                        EditingAllowed canEdit, Accept accept, DraftingServices services,
                        Announcer& announcer, QWidget* parent = nullptr);
    ~TaggingProposalView() override;

    TaggingProposalController& controller() const { return *controller_; }
    QPushButton* proposeButton() const { return propose_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* acceptButton() const { return accept_; }
    QCheckBox* flaggedOnly() const { return flaggedOnly_; }
    WrappedRowList* elements() const { return elements_; }
    AnnouncingLabel* messageLine() const { return message_; }
    QLabel* progressLabel() const { return progressLabel_; }
    // The warning lines shown.
    std::vector<QLabel*> warningLines() const;

    // Reads again whether editing is open.
    void refresh();

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeProposalPage();
    QWidget* makeRunningPage();
    QWidget* makeFooter();
    void rebuildList();
    void acceptProposal();

    std::unique_ptr<TaggingProposalController> controller_;
    AnnouncingLabel* message_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* elementCount_ = nullptr;
    QLabel* confidence_ = nullptr;
    QLabel* flagged_ = nullptr;
    QCheckBox* flaggedOnly_ = nullptr;
    QWidget* warnings_ = nullptr;
    ProposalRowModel* rows_ = nullptr;
    WrappedRowList* elements_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* propose_ = nullptr;
    QPushButton* accept_ = nullptr;
    // What the list was last built from: the proposal shown and the flagged-only choice.
    const TaggingProposal* drawnProposal_ = nullptr;
    bool drawnFlaggedOnly_ = false;
};

} // namespace pelorin
