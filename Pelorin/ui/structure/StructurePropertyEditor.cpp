/*
 * Keeps a form in step with the workspace's fields for the selected element. Edits go straight to
 * the workspace's setters, and any change of fields, selection or plan runs refresh(), which reads
 * all values back into the controls. Because of that loop, controls are filled either with their
 * signals blocked or through signals that only a person's action emits, so that showing a value
 * does not write it back. Longer lists are rebuilt only when their choices differ from those last
 * shown. The edited fields are committed through the workspace's apply(), called by the button.
 */
#include "Pelorin/ui/structure/StructurePropertyEditor.h"

#include "Pelorin/ui/structure/StructureParentChoices.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/GrowingTextField.h"
#include "Pelorin/ui/widgets/OneLineCheckBox.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/pickers/ChoiceListModel.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace pelorin {

namespace {

using Option = StructureWorkspaceModel::Option;

// These indices must match the order in which the constructor adds the hint and the form to the
// stack.
constexpr int hintPage = 0;
constexpr int formPage = 1;
// The usual range of the span steppers; showSpan() widens it when the kept value lies outside.
constexpr int spanLowest = 1;
constexpr int spanHighest = 1'000;
// The item role that holds a choice's value, as opposed to its visible label. Section headings
// carry no data under it, which is how the code tells them apart from choices.
constexpr int valueRole = Qt::UserRole;

QString propertyText(const std::string& value) {
    return QString::fromStdString(value);
}

QLabel* secondaryNote(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

// A picker as wide as the column gives it, whatever the length of its choices (the names of
// elements by their text): a long choice is cut short in the picker, never the column.
QComboBox* pickerOfColumnWidth(QWidget* parent) {
    auto* picker = new QComboBox(parent);
    // With this policy the width hint comes from the minimum contents length set below, not from
    // the longest entry.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(8);
    return picker;
}

// A field's label above it, naming the field for assistive technology too.
QLabel* fieldLabel(const QString& text, QWidget& field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(&field);
    field.setAccessibleName(text);
    return label;
}

// A group of choices under one optional heading, as showPicker() takes them.
struct PickerSection {
    QString title; // none: the options stand without a heading
    std::vector<Option> options;
};

// Fills `box` with its sections when they differ from what it shows; headings cannot be chosen.
// Then selects the choice of `value`, or none when no choice selects it.
void showPicker(QComboBox& box, const std::vector<PickerSection>& sections,
                const std::string& value) {
    // Flattens titles, values and labels into one list that stands for the picker's whole
    // contents. A section "Common" with two options gives five strings: the title, then value and
    // label for each option. Any change in text or order therefore makes the lists differ.
    QStringList signature;
    for (const PickerSection& section : sections) {
        signature << section.title;
        for (const Option& option : section.options)
            signature << propertyText(option.value) << propertyText(option.label);
    }
    const QSignalBlocker quiet(box);
    // The last signature is kept as a property on the box itself. When it matches, the items stay
    // as they are and only the selection below is updated, so ordinary refreshes while typing do
    // not rebuild the list.
    if (box.property("signature").toStringList() != signature) {
        box.setProperty("signature", signature);
        box.clear();
        // The box must have a QStandardItemModel, otherwise this cast gives null; the role and
        // scope pickers are both given one when they are made.
        auto* items = qobject_cast<QStandardItemModel*>(box.model());
        for (const PickerSection& section : sections) {
            if (!section.title.isEmpty()) {
                auto* heading = new QStandardItem(section.title);
                // Without flags the row is neither enabled nor selectable, so it can't be picked
                // with mouse or keyboard.
                heading->setFlags(Qt::NoItemFlags);
                QFont font = box.font();
                font.setWeight(QFont::DemiBold);
                heading->setFont(font);
                items->appendRow(heading);
            }
            for (const Option& option : section.options) {
                auto* item = new QStandardItem(propertyText(option.label));
                item->setData(propertyText(option.value), valueRole);
                items->appendRow(item);
            }
        }
    }
    // The first match wins. A heading's data is invalid and is skipped, so even an empty value
    // cannot land on a heading. If nothing matches, -1 leaves the box without a current choice.
    int chosen = -1;
    for (int index = 0; index < box.count() && chosen < 0; ++index) {
        const QVariant data = box.itemData(index, valueRole);
        if (data.isValid() && data.toString().toStdString() == value)
            chosen = index;
    }
    box.setCurrentIndex(chosen);
}

// A span is shown as kept: a value outside 1 to 1,000 from a damaged document widens the
// stepper's range rather than being changed, so validation still reports it.
void showSpan(QSpinBox& box, QLabel& label, const QString& caption, std::int64_t span) {
    // The stepper works with int while the span has 64 bits, so the value is clamped to what int
    // can hold. The label below prints the unclamped span: for 5,000,000,000 the box shows
    // 2147483647 and the label 5000000000.
    const int shown = static_cast<int>(std::clamp<std::int64_t>(
        span, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Both calls below can emit valueChanged, the first when the new range pushes the previous
    // element's value, and that would store a span nobody entered.
    const QSignalBlocker quiet(box);
    // A span of 0 gives the range 0 to 1,000, a span of 5,000 gives 1 to 5,000, and a span of 3
    // keeps 1 to 1,000. The range is worked out afresh each time, so a widened one does not carry
    // over to the next element.
    box.setRange(std::min(spanLowest, shown), std::max(spanHighest, shown));
    box.setValue(shown);
    label.setText(caption + QString::number(span));
}

// Replaces the text only when it differs. Each keystroke goes to the workspace and may come back
// as a refresh; setting the same text again would move the cursor to the start and clear the undo
// history. The blocker stops textChanged from writing the value back.
void showTypedText(GrowingTextField& field, const std::string& value) {
    if (field.toPlainText().toStdString() != value) {
        const QSignalBlocker quiet(field);
        field.setPlainText(propertyText(value));
    }
}

} // namespace

StructurePropertyEditor::StructurePropertyEditor(StructureWorkspaceModel& workspace,
                                                 QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("structure.properties"));
    setMinimumWidth(formWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    auto* hint = new QWidget(pages_);
    auto* hintColumn = new QVBoxLayout(hint);
    hintColumn->setContentsMargins(16, 16, 16, 16);
    auto* hintText =
        secondaryNote(tr("Select an item in the reading order or on the page to edit it."), hint);
    hintText->setObjectName(QStringLiteral("structure.properties.hint"));
    // Replaces the font of the secondary style with the page's own, as this is the main text of
    // the page and not a caption.
    hintText->setFont(hint->font());
    hintColumn->addWidget(hintText);
    hintColumn->addStretch(1);
    pages_->addWidget(hint);

    auto* scroll = new QScrollArea(pages_);
    scroll->setObjectName(QStringLiteral("structure.properties.form"));
    holdsControls(*scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(makeForm());
    pages_->addWidget(scroll);
    column->addWidget(pages_);

    // All three signals lead to the same full refresh. Running it more often than needed costs
    // little, since the text fields and lists compare before they change anything.
    for (auto changed :
         {&StructureWorkspaceModel::fieldsChanged, &StructureWorkspaceModel::selectionChanged,
          &StructureWorkspaceModel::planChanged})
        connect(&workspace_, changed, this, &StructurePropertyEditor::refresh);
    // The signals report only later changes, so the initial state is read once here, after all
    // controls exist.
    refresh();
}

// Builds the form and fills the member pointers that the refresh methods use. The widget is made
// without a parent because the scroll area takes ownership of it in setWidget().
QWidget* StructurePropertyEditor::makeForm() {
    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(14, 12, 14, 12);
    fields->setSpacing(6);

    role_ = pickerOfColumnWidth(form);
    role_->setObjectName(QStringLiteral("structure.role"));
    role_->setModel(new QStandardItemModel(role_));
    fields->addWidget(fieldLabel(tr("Role"), *role_, form));
    fields->addWidget(role_);
    // activated is emitted only when a person picks an entry, not when showPicker() sets the
    // index. A row without a value writes nothing.
    connect(role_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = role_->itemData(index, valueRole);
        if (value.isValid())
            workspace_.setRole(value.toString().toStdString());
    });

    parent_ = pickerOfColumnWidth(form);
    parent_->setObjectName(QStringLiteral("structure.parent"));
    // One choice per element of the plan: tens of thousands in a long document.
    ChoiceListModel::install(*parent_);
    fields->addWidget(fieldLabel(tr("Parent"), *parent_, form));
    fields->addWidget(parent_);
    connect(parent_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = parent_->itemData(index, valueRole);
        if (value.isValid())
            workspace_.setParentID(value.toString().toStdString());
    });

    alt_ = new GrowingTextField(8, form);
    alt_->setObjectName(QStringLiteral("structure.alt"));
    alt_->setMinimumLines(3);
    fields->addWidget(fieldLabel(tr("Alternative description"), *alt_, form));
    fields->addWidget(alt_);
    // textChanged is emitted for changes made by code too, so anything that fills this field must
    // block its signals, as showTypedText() does.
    connect(alt_, &QPlainTextEdit::textChanged, this,
            [this] { workspace_.setAlt(alt_->toPlainText().toStdString()); });

    language_ = new QLineEdit(form);
    language_->setObjectName(QStringLiteral("structure.language"));
    fields->addWidget(fieldLabel(tr("Language"), *language_, form));
    fields->addWidget(language_);
    // Unlike textChanged, textEdited is not emitted by setText(), so only typing reaches the
    // workspace.
    connect(language_, &QLineEdit::textEdited, this,
            [this](const QString& text) { workspace_.setLanguage(text.toStdString()); });

    actualText_ = new GrowingTextField(6, form);
    actualText_->setObjectName(QStringLiteral("structure.actual-text"));
    actualText_->setMinimumLines(2);
    fields->addWidget(fieldLabel(tr("Replacement text"), *actualText_, form));
    fields->addWidget(actualText_);
    connect(actualText_, &QPlainTextEdit::textChanged, this,
            [this] { workspace_.setActualText(actualText_->toPlainText().toStdString()); });

    fields->addWidget(makeCellSection(form));

    apply_ = new QPushButton(tr("Apply element changes"), form);
    apply_->setObjectName(QStringLiteral("structure.apply"));
    // Keeps Return from pressing this button by default if the editor stands in a dialog.
    apply_->setAutoDefault(false);
    AccentStyle::apply(*apply_);
    connect(apply_, &QPushButton::clicked, this, [this] { workspace_.apply(); });
    fields->addSpacing(4);
    fields->addWidget(apply_);

    page_ = new QLabel(form);
    page_->setObjectName(QStringLiteral("structure.page"));
    page_->setFont(TextStyle::caption(page_->font()));
    fields->addWidget(page_);
    fields->addWidget(makeNote(form));
    fields->addWidget(secondaryNote(
        tr("Content order is a starting proposal. Check columns, headings, tables, lists and "
           "every graphic. Split text into its authored runs when a text object contains "
           "several semantic elements."),
        form));
    fields->addStretch(1);
    return form;
}

// Builds the controls that only table cells use inside one widget, so refreshCell() can hide them
// together. The scope picker has a row widget of its own because it can be hidden while the spans
// and headers stay visible.
QWidget* StructurePropertyEditor::makeCellSection(QWidget* parent) {
    cell_ = new QWidget(parent);
    cell_->setObjectName(QStringLiteral("structure.cell"));
    auto* rows = new QVBoxLayout(cell_);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(6);

    scopeRow_ = new QWidget(cell_);
    auto* scopeColumn = new QVBoxLayout(scopeRow_);
    scopeColumn->setContentsMargins(0, 0, 0, 0);
    scope_ = pickerOfColumnWidth(scopeRow_);
    scope_->setObjectName(QStringLiteral("structure.scope"));
    scope_->setModel(new QStandardItemModel(scope_));
    scopeColumn->addWidget(fieldLabel(tr("Header scope"), *scope_, scopeRow_));
    scopeColumn->addWidget(scope_);
    rows->addWidget(scopeRow_);
    connect(scope_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = scope_->itemData(index, valueRole);
        if (value.isValid())
            workspace_.setScope(value.toString().toStdString());
    });

    // Makes one line with a label and a spin box and stores both in the members passed by
    // reference. The label stays empty until showSpan() writes the caption with the value, so the
    // accessible name is set separately from the plain name.
    const auto stepper = [&](const char* identifier, const QString& name, QLabel*& label,
                             QSpinBox*& box) {
        auto* line = new QHBoxLayout;
        label = new QLabel(cell_);
        box = new QSpinBox(cell_);
        box->setObjectName(QString::fromLatin1(identifier));
        box->setAccessibleName(name);
        box->setSingleStep(1);
        label->setBuddy(box);
        line->addWidget(label, 1);
        line->addWidget(box);
        rows->addLayout(line);
    };
    stepper("structure.row-span", tr("Row span"), rowSpanLabel_, rowSpan_);
    // valueChanged also fires when code sets the value, so showSpan() has to block it.
    connect(rowSpan_, &QSpinBox::valueChanged, this,
            [this](int value) { workspace_.setRowSpan(value); });
    stepper("structure.column-span", tr("Column span"), colSpanLabel_, colSpan_);
    connect(colSpan_, &QSpinBox::valueChanged, this,
            [this](int value) { workspace_.setColSpan(value); });

    headers_ = new QGroupBox(tr("Associated headers"), cell_);
    headers_->setObjectName(QStringLiteral("structure.headers"));
    headers_->setAccessibleName(tr("Associated headers"));
    auto* headerRows = new QVBoxLayout(headers_);
    // A layout of its own for the switches: rebuilt ones are appended here and so stay above the
    // notes that follow.
    headerList_ = new QVBoxLayout;
    headerRows->addLayout(headerList_);
    noHeaders_ =
        secondaryNote(tr("Add header cells in this table before associating them."), headers_);
    headerRows->addWidget(noHeaders_);
    headerRows->addWidget(secondaryNote(
        tr("Select every header that describes this cell, including headers at multiple levels. "
           "Confirm the relationships in the exported PDF."),
        headers_));
    rows->addWidget(headers_);
    return cell_;
}

// Builds the empty frame of the proposal note; refreshNote() fills in the icon, label and reason,
// or hides the whole widget.
QWidget* StructurePropertyEditor::makeNote(QWidget* parent) {
    note_ = new QWidget(parent);
    note_->setObjectName(QStringLiteral("structure.note"));
    auto* column = new QVBoxLayout(note_);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(3);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    noteSymbol_ = new SymbolLabel(QIcon(), 14, note_);
    line->addWidget(noteSymbol_, 0, Qt::AlignTop);
    noteLabel_ = wrappingLabel(QString(), note_);
    line->addWidget(noteLabel_, 1);
    column->addLayout(line);
    noteReason_ = secondaryNote(QString(), note_);
    noteReason_->setFont(note_->font());
    noteReason_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(noteReason_);
    return note_;
}

bool StructurePropertyEditor::showsHint() const {
    return pages_->currentIndex() == hintPage;
}

// Shows the hint or brings every control up to date. Without an item the method stops early and
// the hidden form keeps its old contents, which the next selection overwrites before anyone sees
// them.
void StructurePropertyEditor::refresh() {
    const bool shown = workspace_.item().has_value();
    pages_->setCurrentIndex(shown ? formPage : hintPage);
    if (!shown)
        return;
    refreshPickers();
    showTypedText(*alt_, workspace_.alt());
    // The same rule as in showTypedText(): equal text is left alone, so the cursor does not jump
    // to the end while someone types in the middle.
    if (language_->text().toStdString() != workspace_.language()) {
        const QSignalBlocker quiet(language_);
        language_->setText(propertyText(workspace_.language()));
    }
    showTypedText(*actualText_, workspace_.actualText());
    refreshCell();
    page_->setText(tr("Page %1").arg(workspace_.page()));
    refreshNote();
}

void StructurePropertyEditor::refreshPickers() {
    showPicker(*role_,
               {{tr("Common"), workspace_.commonRoles()}, {tr("More"), workspace_.moreRoles()}},
               workspace_.role());
    // The parent choices change with the plan and the selection only, not with what is typed.
    const auto candidates = workspace_.parentCandidates();
    // This compares the shared pointers and not the lists, so it costs the same however long the
    // plan is. A different list object counts as a change even if its contents are equal. Keeping
    // the shown pointer also keeps that list alive, so a new one cannot turn up at the same
    // address. The selection is compared as well, because it is left out of the choices.
    if (candidates != shownParents_ || workspace_.selected() != shownWithout_) {
        shownParents_ = candidates;
        shownWithout_ = workspace_.selected();
        ChoiceListModel::show(*parent_,
                              std::make_shared<const StructureParentChoices>(ParentChoices(
                                  workspace_, std::move(candidates), workspace_.selected())),
                              workspace_.parentID());
    } else {
        // With the same choices, only the chosen row can have changed.
        ChoiceListModel::select(*parent_, workspace_.parentID());
    }
}

// Runs after the form page is chosen. For an element that is not a cell the section is hidden and
// its controls are left untouched.
void StructurePropertyEditor::refreshCell() {
    cell_->setVisible(workspace_.editsCell());
    if (!workspace_.editsCell())
        return;
    scopeRow_->setVisible(workspace_.editsHeaderScope());
    // The empty title makes showPicker() add the scope options without a heading row.
    showPicker(*scope_, {{QString(), StructureWorkspaceModel::scopeOptions()}}, workspace_.scope());
    showSpan(*rowSpan_, *rowSpanLabel_, tr("Row span: "), workspace_.rowSpan());
    showSpan(*colSpan_, *colSpanLabel_, tr("Column span: "), workspace_.colSpan());
    refreshHeaders();
}

// Keeps one switch per available header, in the same order. The switches are rebuilt only when a
// value, a label or the order changes; their checked state is set on every call.
void StructurePropertyEditor::refreshHeaders() {
    const std::vector<Option> available = workspace_.availableHeaders();
    if (available != shownHeaders_) {
        shownHeaders_ = available;
        // deleteLater() waits for the event loop, so a switch whose own toggled signal led to this
        // refresh is not destroyed while it is still emitting.
        for (QCheckBox* old : headerSwitches_)
            old->deleteLater();
        headerSwitches_.clear();
        for (const Option& header : available) {
            // A long header text gives way rather than widening the column.
            auto* toggle = new OneLineCheckBox(propertyText(header.label), headers_);
            toggle->setObjectName(QStringLiteral("structure.header"));
            headerList_->addWidget(toggle);
            // The header's value is copied into the lambda, which outlives the local list it comes
            // from.
            connect(toggle, &QCheckBox::toggled, this,
                    [this, id = header.value](bool on) { workspace_.setHeader(id, on); });
            headerSwitches_.push_back(toggle);
        }
    }
    // Both lists have the same length and order at this point, either because they were just
    // rebuilt or because nothing differed. Switch 2 therefore belongs to available[2]. The blocker
    // keeps setChecked() from calling setHeader() for a state that was only read.
    for (std::size_t index = 0; index < headerSwitches_.size(); ++index) {
        const QSignalBlocker quiet(headerSwitches_[index]);
        headerSwitches_[index]->setChecked(workspace_.headers().contains(available[index].value));
    }
    noHeaders_->setVisible(available.empty());
}

// Shows the tagging note of the selected element, or hides the section when it has none.
void StructurePropertyEditor::refreshNote() {
    const std::optional<TaggingNote> note = workspace_.selectedNote();
    note_->setVisible(note.has_value());
    if (!note)
        return;
    // A flagged note labelled "Heading" reads "Proposal: Heading, flagged"; the flag is put into
    // words as well, so it does not depend on the icon alone.
    QString label = tr("Proposal: ") + propertyText(note->label());
    if (note->flagged)
        label += tr(", flagged");
    noteLabel_->setText(label);
    noteSymbol_->setIcon(
        note->flagged
            ? symbol(QStringLiteral("flag"), QStyle::SP_MessageBoxWarning, Brand::warning)
            : symbol(QStringLiteral("dialog-information"), QStyle::SP_MessageBoxInformation));
    noteReason_->setText(propertyText(note->reason));
}

} // namespace pelorin
