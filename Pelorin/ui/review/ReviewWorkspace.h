#pragma once

#include "Pelorin/model/review/ReviewWorkspaceModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pelorin {

class Announcer;
class HeadingLabel;
class ReviewHost;

// The review checklist sheet: a thin view over `ReviewWorkspaceModel`. It shows the review
// gate's progress, the PDF/A statement, the searchable criteria list, the record editor of the
// selected criterion and, once the gate allows it, the sign-off; it opens the statement draft as
// a sheet of its own and shows the document's error in its alert. Widgets follow the model under
// signal blockers; what the person types goes to the model only.
class ReviewWorkspace final : public QWidget {
    Q_OBJECT

public:
    ReviewWorkspace(std::shared_ptr<ReviewHost> host, Announcer& announcer,
                    std::function<void()> close, QWidget* parent = nullptr);
    ~ReviewWorkspace() override;

    ReviewWorkspaceModel& model() const { return *model_; }
    QListWidget* criteria() const { return list_; }
    QLabel* summary() const { return summary_; }
    QLabel* pdfaLine() const { return pdfa_; }
    QPushButton* statementButton() const { return statementButton_; }
    QComboBox* statusPicker() const { return status_; }
    QPushButton* recordButton() const { return record_; }
    QWidget* signOffSection() const { return signOff_; }
    QPushButton* signOffButton() const { return signOffButton_; }
    QMessageBox* alert() const { return alert_; }
    QDialog* statementSheet() const { return statementSheet_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSummary();
    QWidget* makeColumns();
    QWidget* makeDetail();
    QWidget* makeSignOff();
    void refresh();
    void refreshList();
    void refreshDetail();
    void refreshObservations();
    void refreshSignOff();
    void refreshAlert();
    void refreshStatement();

    std::shared_ptr<ReviewHost> host_;
    std::unique_ptr<ReviewWorkspaceModel> model_;
    Announcer& announcer_;
    std::function<void()> close_;
    bool started_ = false;
    // The record confirmation as last shown.
    bool savedShown_ = false;
    std::vector<std::string> shownIDs_;
    std::vector<AgentObservation> shownObservations_;
    std::vector<std::string> shownSignOffs_;

    QWidget* summaryBar_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* gateTitle_ = nullptr;
    QPushButton* statementButton_ = nullptr;
    QLabel* pdfa_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* category_ = nullptr;
    HeadingLabel* title_ = nullptr;
    QLabel* guidance_ = nullptr;
    QComboBox* status_ = nullptr;
    QLineEdit* reviewer_ = nullptr;
    QLineEdit* method_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* record_ = nullptr;
    QWidget* saved_ = nullptr;
    QLabel* lastRecorded_ = nullptr;
    QLabel* hash_ = nullptr;
    QWidget* observations_ = nullptr;
    QToolButton* observationsToggle_ = nullptr;
    QWidget* observationList_ = nullptr;
    QWidget* signOffDivider_ = nullptr;
    QWidget* signOff_ = nullptr;
    QVBoxLayout* signOffLabels_ = nullptr;
    QLineEdit* signOffName_ = nullptr;
    QLineEdit* signOffRole_ = nullptr;
    QLineEdit* signOffNotes_ = nullptr;
    QPushButton* signOffButton_ = nullptr;
    QPointer<QMessageBox> alert_;
    QPointer<QDialog> statementSheet_;
};

} // namespace pelorin
