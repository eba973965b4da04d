/*
 * Declares the statement sheet, a widget that owns its model and holds plain pointers to the
 * controls it must update later. The make functions build the sections once, and the refresh
 * functions then bring them in line with the model whenever it changes. The public accessors hand
 * out the live widgets and the model, not copies.
 */
#pragma once

#include "Pelorin/model/review/StatementWorkspaceModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace pelorin {

class SheetWindowGuard;

class Announcer;
class AnnouncingLabel;
class DisclosureGroup;
class ReviewHost;

// The accessibility statement sheet: a thin view over `StatementWorkspaceModel`. Closing it
// (Done, Escape or the window's close) saves first; when that save fails the sheet stays with its
// error line and asks, window-modal, whether to discard the changes or keep editing.
class StatementWorkspace final : public QWidget {
    Q_OBJECT

public:
    StatementWorkspace(std::shared_ptr<ReviewHost> host, Announcer& announcer,
                       std::function<void()> close, QWidget* parent = nullptr);
    ~StatementWorkspace() override;

    StatementWorkspaceModel& model() const { return *model_; }
    QScrollArea* form() const { return form_; }
    QWidget* staleSection() const { return stale_; }
    // Finds the one-line widget of a field, or null when that field is edited in a wordingEditor()
    // instead.
    QLineEdit* wordingLine(StatementWorkspaceModel::Field field) const;
    QPlainTextEdit* wordingEditor(StatementWorkspaceModel::Field field) const;
    QLineEdit* claimPerson() const { return claimPerson_; }
    QPlainTextEdit* claimText() const { return claimText_; }
    QPushButton* recordClaimButton() const { return recordClaim_; }
    QLabel* leftOpen() const { return leftOpen_; }
    AnnouncingLabel* error() const { return error_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* exportButton() const { return export_; }
    QMessageBox* confirmation() const { return confirmation_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeForm();
    QGroupBox* makeWording(QWidget* parent);
    QGroupBox* makeConformance(QWidget* parent);
    QGroupBox* makeLeftOpen(QWidget* parent);
    QPlainTextEdit* labelled(const QString& caption, QVBoxLayout& into, QWidget* parent);
    void refresh();
    void refreshConfirmation();
    void tintError();
    void leave();

    // Declared ahead of model_, which is built from the host, so that it is initialized first and
    // released last.
    std::shared_ptr<ReviewHost> host_;
    std::unique_ptr<StatementWorkspaceModel> model_;
    std::function<void()> close_;
    // Set at the first show, so that later shows do not load the draft again.
    bool started_ = false;
    SheetWindowGuard* windowGuard_ = nullptr;
    // Filled by makeWording(); the widgets belong to their Qt parents, not to these vectors.
    std::vector<std::pair<StatementWorkspaceModel::Field, QLineEdit*>> lines_;
    std::vector<std::pair<StatementWorkspaceModel::Field, QPlainTextEdit*>> editors_;
    // The open items as last turned into labels, compared in refresh() to avoid needless
    // rebuilding.
    std::vector<std::string> shownOpenItems_;

    QScrollArea* form_ = nullptr;
    QWidget* stale_ = nullptr;
    QWidget* recordedStatement_ = nullptr;
    QLabel* statementText_ = nullptr;
    QLabel* statementLine_ = nullptr;
    QWidget* claimForm_ = nullptr;
    QLineEdit* claimPerson_ = nullptr;
    QPlainTextEdit* claimText_ = nullptr;
    QPushButton* recordClaim_ = nullptr;
    QLabel* leftOpen_ = nullptr;
    DisclosureGroup* openItems_ = nullptr;
    QWidget* openItemList_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* export_ = nullptr;
    // Becomes null by itself when the box is deleted, so it also tells whether a question is open.
    QPointer<QMessageBox> confirmation_;
};

} // namespace pelorin
