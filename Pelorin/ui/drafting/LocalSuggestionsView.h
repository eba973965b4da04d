#pragma once

#include "Pelorin/model/drafting/DraftingServices.h"
#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/base/Shared.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class RoleSuggestionsController;

// The sheet "Local review assistant": the scope of elements, the on-device model's role change
// proposals for them with a switch each, the review priorities beside them, and Apply, which hands
// the plan with the switched-on proposals to the workspace through `apply` and closes the sheet.
// A thin view over RoleSuggestionsController; closing it in any way cancels a run.
class LocalSuggestionsView final : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize wanted{800, 680};

    LocalSuggestionsView(std::vector<StructureItem> plan, Shared<PDFInspection> inspection,
                         PDFEdits edits, ElementLabel label, EditingAllowed canEdit,
                         PlanReceiver apply, DraftingServices services, Announcer& announcer,
                         QWidget* parent = nullptr);
    ~LocalSuggestionsView() override;

    RoleSuggestionsController& controller() const { return *controller_; }
    QComboBox* scope() const { return scope_; }
    QSpinBox* page() const { return page_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* gateLine() const { return gate_; }
    AnnouncingLabel* messageLine() const { return message_; }
    // The proposal switches, in list order.
    std::vector<QCheckBox*> switches() const;

    // Reads again whether editing is open.
    void refresh();

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeScopeRow();
    QWidget* makeModelRow();
    QWidget* makeList();
    QWidget* makeFooter();
    void rebuildProposals();
    void applyChosen();

    std::unique_ptr<RoleSuggestionsController> controller_;
    QComboBox* scope_ = nullptr;
    QSpinBox* page_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* gate_ = nullptr;
    QLabel* trust_ = nullptr;
    QWidget* available_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    AnnouncingLabel* message_ = nullptr;
    QVBoxLayout* proposals_ = nullptr;
    QWidget* proposalsHeading_ = nullptr;
    std::vector<std::pair<std::string, QCheckBox*>> switches_;
    // The proposals the list was last built from, by element id.
    std::vector<std::string> drawn_;
    QPushButton* apply_ = nullptr;
};

} // namespace pelorin
