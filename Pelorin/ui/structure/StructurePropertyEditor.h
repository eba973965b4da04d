#pragma once

#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace pelorin {

class GrowingTextField;
class SymbolLabel;

// The right column of the structure workspace: the property fields of the selected element as
// a form (role, parent, texts and, for a table cell, scope, spans and associated headers), the
// button that applies them, the element's page and its proposal note. Every control shows the
// workspace's field and writes back only what the person changes; a role or parent that matches
// no choice selects none and writes nothing. Without a selection only a hint shows.
class StructurePropertyEditor final : public QWidget {
    Q_OBJECT

public:
    static constexpr int formWidth = 285;

    explicit StructurePropertyEditor(StructureWorkspaceModel& workspace, QWidget* parent = nullptr);

    QComboBox* rolePicker() const { return role_; }
    QComboBox* parentPicker() const { return parent_; }
    GrowingTextField* altField() const { return alt_; }
    QLineEdit* languageField() const { return language_; }
    GrowingTextField* actualTextField() const { return actualText_; }
    QComboBox* scopePicker() const { return scope_; }
    QSpinBox* rowSpanStepper() const { return rowSpan_; }
    QSpinBox* colSpanStepper() const { return colSpan_; }
    QPushButton* applyButton() const { return apply_; }
    const std::vector<QCheckBox*>& headerSwitches() const { return headerSwitches_; }
    // Whether the hint for an empty selection shows in place of the form.
    bool showsHint() const;

private:
    QWidget* makeForm();
    QWidget* makeCellSection(QWidget* parent);
    QWidget* makeNote(QWidget* parent);
    void refresh();
    void refreshPickers();
    void refreshCell();
    void refreshHeaders();
    void refreshNote();

    StructureWorkspaceModel& workspace_;
    QStackedWidget* pages_ = nullptr;
    QComboBox* role_ = nullptr;
    QComboBox* parent_ = nullptr;
    GrowingTextField* alt_ = nullptr;
    QLineEdit* language_ = nullptr;
    GrowingTextField* actualText_ = nullptr;
    QWidget* cell_ = nullptr;
    QWidget* scopeRow_ = nullptr;
    QComboBox* scope_ = nullptr;
    QLabel* rowSpanLabel_ = nullptr;
    QSpinBox* rowSpan_ = nullptr;
    QLabel* colSpanLabel_ = nullptr;
    QSpinBox* colSpan_ = nullptr;
    QGroupBox* headers_ = nullptr;
    QVBoxLayout* headerList_ = nullptr;
    QLabel* noHeaders_ = nullptr;
    std::vector<QCheckBox*> headerSwitches_;
    std::vector<StructureWorkspaceModel::Option> shownHeaders_;
    // The parent candidates the parent picker shows, and the selection it leaves out of them.
    std::shared_ptr<const std::vector<std::size_t>> shownParents_;
    std::optional<std::string> shownWithout_;
    QPushButton* apply_ = nullptr;
    QLabel* page_ = nullptr;
    QWidget* note_ = nullptr;
    SymbolLabel* noteSymbol_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QLabel* noteReason_ = nullptr;
};

} // namespace pelorin
