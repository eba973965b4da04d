#include "Pelorin/ui/tools/FormControlEditor.h"

#include "Pelorin/model/shell/CoordinateText.h"
#include "Pelorin/model/tools/FormBuilderModel.h"
#include "Pelorin/model/tools/FormControlEditing.h"
#include "Pelorin/ui/widgets/GrowingTextField.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace pelorin {

namespace {

constexpr int editorSpacing = 14;
constexpr int choicesHeight = 90;
constexpr std::array<const char*, 4> edgeNames{"Left", "Bottom", "Right", "Top"};

QString fromText(const std::string& text) {
    return QString::fromStdString(text);
}

// A choice as the title of a toggle: an ampersand is shown, not taken as a shortcut mark.
QString buttonText(const std::string& text) {
    return fromText(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A titled field: the title as its buddy label above it, and the title as its accessible name.
QLabel* fieldTitle(const QString& title, QWidget& field, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    label->setWordWrap(true);
    label->setBuddy(&field);
    field.setAccessibleName(title);
    return label;
}

void addTitled(QVBoxLayout& column, const QString& title, QWidget& field) {
    column.addWidget(fieldTitle(title, field, field.parentWidget()));
    column.addWidget(&field);
}

// Puts `text` into `field` unless it already shows it, so typing keeps its cursor.
void showText(QLineEdit& field, const QString& text) {
    if (field.text() != text) {
        const QSignalBlocker quiet(&field);
        field.setText(text);
    }
}

void showText(QPlainTextEdit& field, const QString& text) {
    if (field.toPlainText() != text) {
        const QSignalBlocker quiet(&field);
        field.setPlainText(text);
    }
}

void showChecked(QCheckBox& box, bool on) {
    const QSignalBlocker quiet(&box);
    box.setChecked(on);
}

QLabel* note(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

} // namespace

FormControlEditor::FormControlEditor(FormBuilderModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("form.editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(editorSpacing, editorSpacing, editorSpacing, editorSpacing);
    column->setSpacing(editorSpacing);
    const auto edit = [this](auto change) { model_.edit(change); };

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("form.name"));
    addTitled(*column, tr("Unique field name"), *name_);
    connect(name_, &QLineEdit::textEdited, this, [edit](const QString& text) {
        edit([&text](NewFieldEdit& control) { control.name = text.toStdString(); });
    });

    label_ = new GrowingTextField(4, this);
    label_->setMinimumLines(2);
    label_->setObjectName(QStringLiteral("form.label"));
    addTitled(*column, tr("Accessible label and instructions"), *label_);
    connect(label_, &QPlainTextEdit::textChanged, this, [this, edit] {
        const std::string text = label_->toPlainText().toStdString();
        edit([&text](NewFieldEdit& control) { control.label = text; });
    });

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("form.kind"));
    for (const FormControlEditing::KindChoice& choice : FormControlEditing::kinds)
        kind_->addItem(tr(std::string(choice.label).c_str()),
                       QString::fromUtf8(choice.kind.data(), static_cast<int>(choice.kind.size())));
    addTitled(*column, tr("Control"), *kind_);
    // Only a person's choice here applies the kind change rules; selecting another control
    // redraws the picker under a signal blocker.
    connect(kind_, &QComboBox::activated, this, [this, edit](int index) {
        const std::string kind = kind_->itemData(index).toString().toStdString();
        const NewFieldEdit* control = model_.selectedControl();
        if (control && control->kind != kind)
            edit([&kind](NewFieldEdit& changed) { FormControlEditing::changeKind(changed, kind); });
    });

    required_ = new QCheckBox(tr("Required"), this);
    required_->setObjectName(QStringLiteral("form.required"));
    column->addWidget(required_);
    connect(required_, &QCheckBox::toggled, this,
            [edit](bool on) { edit([on](NewFieldEdit& control) { control.required = on; }); });

    errorHelp_ = new GrowingTextField(3, this);
    errorHelp_->setObjectName(QStringLiteral("form.error-help"));
    addTitled(*column, tr("If this entry is not accepted, tell the person (optional)"),
              *errorHelp_);
    connect(errorHelp_, &QPlainTextEdit::textChanged, this, [this, edit] {
        std::string text = errorHelp_->toPlainText().toStdString();
        edit([&text](NewFieldEdit& control) {
            FormControlEditing::setErrorHelp(control, std::move(text));
        });
    });

    column->addWidget(buildKindSection());

    page_ = new QSpinBox(this);
    page_->setObjectName(QStringLiteral("form.page"));
    page_->setPrefix(tr("Page "));
    page_->setAccessibleName(tr("Page"));
    column->addWidget(page_, 0, Qt::AlignLeft);
    connect(page_, &QSpinBox::valueChanged, this,
            [edit](int page) { edit([page](NewFieldEdit& control) { control.page = page; }); });

    container_ = new QComboBox(this);
    container_->setObjectName(QStringLiteral("form.container"));
    addTitled(*column, tr("Reading-order container"), *container_);
    connect(container_, &QComboBox::activated, this, [this, edit](int index) {
        const std::string id = container_->itemData(index).toString().toStdString();
        edit([&id](NewFieldEdit& control) { control.parent = id; });
    });

    column->addWidget(buildCoordinates());

    auto* heard = new QLabel(tr("Screen readers hear"), this);
    QFont medium = TextStyle::caption(heard->font());
    medium.setWeight(QFont::Medium);
    heard->setFont(medium);
    preview_ = wrappingLabel(QString(), this);
    preview_->setObjectName(QStringLiteral("form.preview"));
    preview_->setFont(TextStyle::caption(preview_->font()));
    preview_->setTextFormat(Qt::PlainText);
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* previewBox = new QVBoxLayout;
    previewBox->setSpacing(2);
    previewBox->addWidget(heard);
    previewBox->addWidget(preview_);
    column->addLayout(previewBox);

    column->addWidget(
        note(tr("Hints and error help are described, not enforced: no scripts check what is "
                "entered. Text beyond Windows-1252 embeds the Noto Sans characters it uses; "
                "characters the font lacks and scripts needing shaping are refused when you "
                "validate. Radio options include printed labels inside the selected rectangle. "
                "Check input language, selections and saved values in the target reader, since "
                "typing new characters depends on that reader."),
             this));
    column->addStretch(1);
    column->addWidget(
        note(tr("After validation, test each exported control with a keyboard and screen reader. "
                "Test how each reader announces required state, hints and error help."),
             this));
}

QWidget* FormControlEditor::buildKindSection() {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(editorSpacing);
    const auto edit = [this](auto change) { model_.edit(change); };

    textSection_ = new QWidget(section);
    auto* text = new QVBoxLayout(textSection_);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(editorSpacing);
    multiline_ = new QCheckBox(tr("Allow multiple lines"), textSection_);
    multiline_->setObjectName(QStringLiteral("form.multiline"));
    text->addWidget(multiline_);
    connect(multiline_, &QCheckBox::toggled, this,
            [edit](bool on) { edit([on](NewFieldEdit& control) { control.multiline = on; }); });
    formatHint_ = new QLineEdit(textSection_);
    formatHint_->setObjectName(QStringLiteral("form.format-hint"));
    addTitled(*text, tr("Format hint, such as YYYY-MM-DD (optional)"), *formatHint_);
    connect(formatHint_, &QLineEdit::textEdited, this, [edit](const QString& typed) {
        edit([&typed](NewFieldEdit& control) {
            FormControlEditing::setFormatHint(control, typed.toStdString());
        });
    });
    initialValue_ = new QPlainTextEdit(textSection_);
    initialValue_->setObjectName(QStringLiteral("form.initial-value"));
    initialValue_->setTabChangesFocus(true);
    initialValue_->setFixedHeight(initialValue_->fontMetrics().lineSpacing() * 4 + 12);
    addTitled(*text, tr("Initial value (optional)"), *initialValue_);
    connect(initialValue_, &QPlainTextEdit::textChanged, this, [this, edit] {
        const std::string typed = initialValue_->toPlainText().toStdString();
        edit([&typed](NewFieldEdit& control) { control.value = typed; });
    });
    column->addWidget(textSection_);

    checked_ = new QCheckBox(tr("Initially checked"), section);
    checked_->setObjectName(QStringLiteral("form.checked"));
    column->addWidget(checked_);
    connect(checked_, &QCheckBox::toggled, this, [edit](bool on) {
        edit([on](NewFieldEdit& control) { FormControlEditing::setChecked(control, on); });
    });

    choiceSection_ = new QWidget(section);
    auto* choice = new QVBoxLayout(choiceSection_);
    choice->setContentsMargins(0, 0, 0, 0);
    choice->setSpacing(editorSpacing);
    choices_ = new QPlainTextEdit(choiceSection_);
    choices_->setObjectName(QStringLiteral("form.choices"));
    choices_->setTabChangesFocus(true);
    choices_->setFixedHeight(choicesHeight);
    choices_->setFrameShape(QFrame::Box);
    QLabel* caption = fieldTitle(tr("Choices \u00b7 one per line"), *choices_, choiceSection_);
    caption->setFont(TextStyle::caption(caption->font()));
    choices_->setAccessibleName(tr("Choice labels, one per line"));
    choice->addWidget(caption);
    choice->addWidget(choices_);
    connect(choices_, &QPlainTextEdit::textChanged, this, [this, edit] {
        const std::string typed = choices_->toPlainText().toStdString();
        edit([&typed](NewFieldEdit& control) {
            FormControlEditing::setChoicesText(control, typed);
        });
    });
    multiSelect_ = new QCheckBox(tr("Allow multiple selections"), choiceSection_);
    multiSelect_->setObjectName(QStringLiteral("form.multi-select"));
    choice->addWidget(multiSelect_);
    connect(multiSelect_, &QCheckBox::toggled, this, [edit](bool on) {
        edit([on](NewFieldEdit& control) { FormControlEditing::setMultiSelect(control, on); });
    });
    selectionBox_ = new QWidget(choiceSection_);
    selectionList_ = new QVBoxLayout(selectionBox_);
    selectionList_->setContentsMargins(0, 0, 0, 0);
    auto* selectionsTitle = new QLabel(tr("Initial selections"), selectionBox_);
    selectionsTitle->setFont(TextStyle::caption(selectionsTitle->font()));
    selectionList_->addWidget(selectionsTitle);
    choice->addWidget(selectionBox_);
    initialChoiceRow_ = new QWidget(choiceSection_);
    auto* initial = new QVBoxLayout(initialChoiceRow_);
    initial->setContentsMargins(0, 0, 0, 0);
    initialChoice_ = new QComboBox(initialChoiceRow_);
    initialChoice_->setObjectName(QStringLiteral("form.initial-choice"));
    addTitled(*initial, tr("Initial choice"), *initialChoice_);
    connect(initialChoice_, &QComboBox::activated, this, [this, edit](int index) {
        const std::string value = initialChoice_->itemData(index).toString().toStdString();
        edit([&value](NewFieldEdit& control) { control.value = value; });
    });
    choice->addWidget(initialChoiceRow_);
    column->addWidget(choiceSection_);
    return section;
}

QWidget* FormControlEditor::buildCoordinates() {
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(editorSpacing);
    for (std::size_t edge = 0; edge < edgeNames.size(); ++edge) {
        const QString name = tr(edgeNames[edge]);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        auto* label = new QLabel(name, grid);
        label->setFont(TextStyle::caption(label->font()));
        auto* field = new QLineEdit(grid);
        field->setObjectName(QStringLiteral("form.") + name.toLower());
        field->setAccessibleName(tr("Control %1 in PDF points").arg(name.toLower()));
        label->setBuddy(field);
        cell->addWidget(label);
        cell->addWidget(field);
        layout->addLayout(cell, static_cast<int>(edge / 2), static_cast<int>(edge % 2));
        coordinates_[edge] = field;
        // Each keystroke that leaves a number stores it as read, so the page follows at once;
        // leaving the field shows the stored number again.
        connect(field, &QLineEdit::textEdited, this, [this, edge](const QString& text) {
            const std::optional<double> value = CoordinateText::parse(text, locale());
            if (value && std::isfinite(*value))
                model_.edit([edge, value](NewFieldEdit& control) {
                    FormControlEditing::setEdge(control, edge, *value);
                });
        });
        connect(field, &QLineEdit::editingFinished, this, [this] { refresh(); });
    }
    return grid;
}

void FormControlEditor::refresh() {
    const NewFieldEdit* control = model_.selectedControl();
    if (!control)
        return;
    showText(*name_, fromText(control->name));
    showText(*label_, fromText(control->label));
    {
        const QSignalBlocker quiet(kind_);
        kind_->setCurrentIndex(kind_->findData(fromText(control->kind)));
    }
    showChecked(*required_, control->required);
    showText(*errorHelp_, fromText(control->errorHelp.value_or(std::string())));

    const bool text = control->kind == "text";
    const bool checkbox = control->kind == "checkbox";
    const bool choices =
        control->kind == "dropdown" || control->kind == "list" || control->kind == "radio";
    textSection_->setVisible(text);
    checked_->setVisible(checkbox);
    choiceSection_->setVisible(choices);
    if (text) {
        showChecked(*multiline_, control->multiline);
        showText(*formatHint_, fromText(control->formatHint.value_or(std::string())));
        showText(*initialValue_, fromText(control->value.value_or(std::string())));
    }
    if (checkbox)
        showChecked(*checked_, FormControlEditing::checked(*control));
    if (choices)
        refreshChoices();

    {
        const QSignalBlocker quiet(page_);
        page_->setRange(1, static_cast<int>(std::min<std::int64_t>(
                               model_.pageCount(), std::numeric_limits<int>::max())));
        page_->setValue(static_cast<int>(
            std::clamp<std::int64_t>(control->page, 1, std::numeric_limits<int>::max())));
    }
    {
        const QSignalBlocker quiet(container_);
        container_->clear();
        for (const StructureItem& item : model_.parents())
            container_->addItem(fromText(FormControlEditing::containerTitle(item)),
                                fromText(item.id));
        container_->setCurrentIndex(container_->findData(fromText(control->parent)));
    }
    for (std::size_t edge = 0; edge < coordinates_.size(); ++edge) {
        QLineEdit& field = *coordinates_[edge];
        field.setEnabled(control->bounds.size() == 4);
        if (control->bounds.size() != 4)
            continue;
        const double value = control->bounds[edge];
        // A field still being typed in keeps its text while it states the stored number.
        if (field.hasFocus() && CoordinateText::parse(field.text(), locale()) == value)
            continue;
        showText(field, CoordinateText::format(value, locale()));
    }
    preview_->setText(fromText(control->accessibleDescription()));
}

void FormControlEditor::refreshChoices() {
    const NewFieldEdit& control = *model_.selectedControl();
    showText(*choices_, fromText(FormControlEditing::choicesText(control)));
    const bool list = control.kind == "list";
    multiSelect_->setVisible(list);
    showChecked(*multiSelect_, FormControlEditing::multiSelect(control));
    const bool several = FormControlEditing::multiSelect(control);
    selectionBox_->setVisible(several);
    initialChoiceRow_->setVisible(!several);
    const std::vector<std::string> pickable = FormControlEditing::pickableChoices(control);
    if (several) {
        bool same = selections_.size() == pickable.size();
        for (std::size_t index = 0; same && index < pickable.size(); ++index)
            same = selections_[index]->text() == buttonText(pickable[index]);
        if (!same) {
            for (QCheckBox* box : selections_)
                delete box;
            selections_.clear();
            for (const std::string& choice : pickable) {
                auto* box = new QCheckBox(buttonText(choice), selectionBox_);
                selectionList_->addWidget(box);
                selections_.push_back(box);
                connect(box, &QCheckBox::toggled, this, [this, choice](bool on) {
                    model_.edit([&choice, on](NewFieldEdit& changed) {
                        FormControlEditing::setSelected(changed, choice, on);
                    });
                });
            }
        }
        for (std::size_t index = 0; index < pickable.size(); ++index)
            showChecked(*selections_[index],
                        FormControlEditing::isSelected(control, pickable[index]));
        return;
    }
    const QSignalBlocker quiet(initialChoice_);
    initialChoice_->clear();
    initialChoice_->addItem(tr("No selection"), QString());
    for (const std::string& choice : pickable)
        initialChoice_->addItem(fromText(choice), fromText(choice));
    const QString value = fromText(control.value.value_or(std::string()));
    initialChoice_->setCurrentIndex(initialChoice_->findData(value));
}

} // namespace pelorin
