#pragma once

#include "Pelorin/model/panels/InspectorPresentation.h"
#include "core/base/Uuid.h"
#include "core/model/PDFEdits.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace pelorin {

class DisclosureGroup;
class DocumentModel;
class GrowingTextField;
class InspectorDraft;

// The inspector column: the document's title and language, the active structure plan or the
// selected element's properties (role, descriptions, language, MathML, table relationships,
// place among its siblings, reference), the working time, the evidence or the next step, and a
// bar that applies what was typed. It draws InspectorPresentation and forwards user input only:
// typed values go to the draft, commands to the document model; showing a value never writes it
// back. The draft belongs to the window and outlives the panel.
class Inspector final : public QWidget {
    Q_OBJECT

public:
    // The width the column asks for; the window lets it range between its own limits.
    static constexpr int idealWidth = 315;

    Inspector(DocumentModel& editor, InspectorDraft& draft, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {idealWidth, QWidget::sizeHint().height()}; }

    // What the panel shows now.
    InspectorPresentation presentation() const;

    QPushButton* applyButton() const { return apply_; }
    QLabel* statusLine() const { return status_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeBarriers();
    QGroupBox* makeDocument();
    QGroupBox* makeStructureDraft();
    QGroupBox* makeElement();
    QGroupBox* makeTable();
    QGroupBox* makeReadingOrder();
    QWidget* makeReference();
    QGroupBox* makeEvidence();
    QGroupBox* makeNextStep();
    QWidget* makeBottomBar();

    // Refreshes the draft when the selection, the project or its edits changed since last seen.
    void followSelection();
    void followProject();
    void sync();
    void syncElement(const InspectorPresentation& shown);
    void syncTable(const InspectorPresentation& shown);
    void syncHeaderToggles(const InspectorPresentation& shown);
    void toggleHeader(const std::string& id, bool on);

    DocumentModel& editor_;
    InspectorDraft& draft_;
    bool appeared_ = false;
    std::optional<Uuid> seenProject_;
    std::optional<PDFEdits> seenEdits_;

    QLabel* roleCaption_ = nullptr;
    QWidget* barriers_ = nullptr;
    QLabel* barrierText_ = nullptr;
    QGroupBox* document_ = nullptr;
    GrowingTextField* title_ = nullptr;
    QLineEdit* language_ = nullptr;

    QGroupBox* structureDraft_ = nullptr;
    QLabel* draftRole_ = nullptr;
    QLabel* draftTitle_ = nullptr;
    QLabel* draftPageLabel_ = nullptr;
    QLabel* draftPage_ = nullptr;
    QPushButton* editStructure_ = nullptr;

    QGroupBox* element_ = nullptr;
    QLabel* content_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* page_ = nullptr;
    QLabel* roleLabel_ = nullptr;
    QComboBox* role_ = nullptr;
    std::vector<InspectorPresentation::Option> roleOptions_;
    QWidget* altBlock_ = nullptr;
    QPlainTextEdit* alt_ = nullptr;
    QLineEdit* nodeLanguage_ = nullptr;
    QLabel* languageIssue_ = nullptr;
    DisclosureGroup* mathmlGroup_ = nullptr;
    QPlainTextEdit* mathml_ = nullptr;
    QPlainTextEdit* actualText_ = nullptr;

    QGroupBox* table_ = nullptr;
    QComboBox* scope_ = nullptr;
    QLabel* rowsTitle_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QLabel* columnsTitle_ = nullptr;
    QSpinBox* columns_ = nullptr;
    QLabel* noCandidates_ = nullptr;
    QVBoxLayout* toggleList_ = nullptr;
    std::vector<InspectorPresentation::HeaderToggle> shownToggles_;
    std::vector<QCheckBox*> toggles_;
    QLabel* unresolvedCaption_ = nullptr;
    QPushButton* clearUnresolved_ = nullptr;

    QGroupBox* readingOrder_ = nullptr;
    QPushButton* earlier_ = nullptr;
    QPushButton* later_ = nullptr;
    QWidget* reference_ = nullptr;
    QLabel* referenceID_ = nullptr;

    QGroupBox* evidence_ = nullptr;
    QLabel* evidenceStatus_ = nullptr;
    QLabel* reviewRecorded_ = nullptr;
    QPushButton* review_ = nullptr;
    QPushButton* report_ = nullptr;
    QLabel* fingerprint_ = nullptr;
    QGroupBox* nextStep_ = nullptr;

    QPushButton* apply_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace pelorin
