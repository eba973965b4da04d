#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QVBoxLayout;

namespace pelorin {

class FormBuilderModel;
class GrowingTextField;

// The middle pane of the form-control builder: edits the builder's selected control in place.
// It keeps nothing of its own: `refresh` reads the control again and every edit goes straight
// into it through the builder's model, translated by `FormControlEditing`. It checks nothing;
// the builder's save does.
class FormControlEditor final : public QWidget {
    Q_OBJECT

public:
    explicit FormControlEditor(FormBuilderModel& model, QWidget* parent = nullptr);

    // Shows the selected control as it stands; a field being typed in keeps its text.
    void refresh();

    QLineEdit* nameField() const { return name_; }
    QComboBox* kindPicker() const { return kind_; }
    QPlainTextEdit* choicesField() const { return choices_; }
    QComboBox* initialChoicePicker() const { return initialChoice_; }
    QCheckBox* multiSelectToggle() const { return multiSelect_; }
    QLineEdit* coordinateField(std::size_t edge) const { return coordinates_.at(edge); }
    QSpinBox* pageStepper() const { return page_; }
    QLabel* preview() const { return preview_; }
    // The initial-selection toggles, in choice order.
    const std::vector<QCheckBox*>& selectionToggles() const { return selections_; }

private:
    QWidget* buildKindSection();
    QWidget* buildCoordinates();
    void refreshChoices();

    FormBuilderModel& model_;
    QLineEdit* name_ = nullptr;
    GrowingTextField* label_ = nullptr;
    QComboBox* kind_ = nullptr;
    QCheckBox* required_ = nullptr;
    GrowingTextField* errorHelp_ = nullptr;
    QWidget* textSection_ = nullptr;
    QCheckBox* multiline_ = nullptr;
    QLineEdit* formatHint_ = nullptr;
    QPlainTextEdit* initialValue_ = nullptr;
    QCheckBox* checked_ = nullptr;
    QWidget* choiceSection_ = nullptr;
    QPlainTextEdit* choices_ = nullptr;
    QCheckBox* multiSelect_ = nullptr;
    QWidget* selectionBox_ = nullptr;
    QVBoxLayout* selectionList_ = nullptr;
    std::vector<QCheckBox*> selections_;
    QWidget* initialChoiceRow_ = nullptr;
    QComboBox* initialChoice_ = nullptr;
    QSpinBox* page_ = nullptr;
    QComboBox* container_ = nullptr;
    std::array<QLineEdit*, 4> coordinates_{};
    QLabel* preview_ = nullptr;
};

} // namespace pelorin
