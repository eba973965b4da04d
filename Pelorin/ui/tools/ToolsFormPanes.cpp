#include "Pelorin/model/tools/DocumentToolsModel.h"
#include "Pelorin/model/tools/DocumentToolsTexts.h"
#include "Pelorin/ui/tools/ToolsPane.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/pickers/ChoiceListModel.h"
#include "core/model/PDFInspection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace pelorin {

namespace {

QString formsText(const std::string& text) {
    return QString::fromStdString(text);
}

QLineEdit* formsLineEdit(const QString& placeholder, const QString& name, const char* object,
                         QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(object));
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(name);
    return edit;
}

// A column of the pane's controls that shows only while the PDF has elements of its kind.
QVBoxLayout* formsSection(QWidget& section) {
    auto* column = new QVBoxLayout(&section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return column;
}

// A picker whose entries carry element ids; choosing one hands its id to `choose`.
QComboBox* formsPicker(const QString& name, const char* object, QWidget& parent,
                       std::function<void(const std::string&)> choose) {
    auto* picker = new QComboBox(&parent);
    picker->setObjectName(QString::fromLatin1(object));
    picker->setAccessibleName(name);
    QObject::connect(picker, &QComboBox::activated, &parent,
                     [picker, choose = std::move(choose)](int index) {
                         choose(picker->itemData(index).toString().toStdString());
                     });
    return picker;
}

void formsSetText(QLineEdit& edit, const std::string& text) {
    const QString value = formsText(text);
    if (edit.text() != value)
        edit.setText(value);
}

// The Forms tab: relabels the PDF's form fields, repairs the saved state of a checkbox or radio
// group, counts the drafted new controls and opens the form-control builder.
class ToolsFormsPane final : public ToolsPane {
public:
    explicit ToolsFormsPane(const ToolsPaneContext& context) : context_(context) {
        setObjectName(QStringLiteral("tools.forms"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(toolsHeading(tr("Name every form field."), this));
        build_ = toolsButton(tr("Build form controls…"), "forms.build", this);
        connect(build_, &QPushButton::clicked, this,
                [this] { context_.present(ToolsNestedSheet::formBuilder); });
        column->addWidget(build_, 0, Qt::AlignLeft);
        column->addWidget(toolsMuted(
            tr("A meaningful accessible label includes the visible label and necessary "
               "instructions. Applying a radio-group label also gives its standard options "
               "distinct accessible names, preserving any individually authored names. Values "
               "and appearances are preserved. State repair explicitly changes a selection."),
            this));
        drafted_ = new QLabel(this);
        drafted_->setObjectName(QStringLiteral("forms.drafted"));
        drafted_->setWordWrap(true);
        drafted_->setFont(TextStyle::callout(drafted_->font()));
        column->addWidget(drafted_);

        fields_ = new QWidget(this);
        QVBoxLayout* fieldColumn = formsSection(*fields_);
        picker_ = formsPicker(tr("Field"), "forms.field", *fields_, [this](const std::string& id) {
            context_.model.selectField(id);
            context_.changed();
        });
        fieldColumn->addWidget(picker_);
        label_ = formsLineEdit(tr("Descriptive field label"), tr("Accessible form field label"),
                               "forms.label", fields_);
        connect(label_, &QLineEdit::textEdited, this, [this](const QString& text) {
            context_.model.setLabel(text.toStdString());
            context_.changed();
        });
        fieldColumn->addWidget(label_);
        issue_ = new QLabel(fields_);
        issue_->setObjectName(QStringLiteral("forms.issue"));
        issue_->setWordWrap(true);
        issue_->setFont(TextStyle::callout(issue_->font()));
        QPalette warning = issue_->palette();
        warning.setColor(QPalette::WindowText, Brand::warning.in(Brand::isDark(palette())));
        issue_->setPalette(warning);
        fieldColumn->addWidget(issue_);
        states_ = new QWidget(fields_);
        auto* stateRow = new QHBoxLayout(states_);
        stateRow->setContentsMargins(0, 0, 0, 0);
        stateRow->addWidget(new QLabel(tr("Intended saved state"), states_));
        state_ = new QComboBox(states_);
        state_->setObjectName(QStringLiteral("forms.state"));
        state_->setAccessibleName(tr("Intended saved state"));
        connect(state_, &QComboBox::activated, this, [this](int index) {
            context_.model.setButtonState(state_->itemData(index).toString().toStdString());
            context_.changed();
        });
        stateRow->addWidget(state_, 1);
        repair_ = toolsButton(tr("Repair value and appearance"), "forms.repair", states_);
        connect(repair_, &QPushButton::clicked, this, [this] {
            context_.model.repairButtonState();
            context_.changed();
        });
        stateRow->addWidget(repair_);
        fieldColumn->addWidget(states_);
        apply_ = toolsButton(tr("Apply field label"), "forms.apply", fields_);
        connect(apply_, &QPushButton::clicked, this, [this] {
            context_.model.applyFieldLabel();
            context_.changed();
        });
        fieldColumn->addWidget(apply_, 0, Qt::AlignLeft);
        locked_ =
            toolsMuted(tr("This field can't be relabelled here. Change it in the source document."),
                       fields_, true);
        fieldColumn->addWidget(locked_);
        column->addWidget(fields_);
        none_ = toolsMuted(tr("The original PDF has no form fields."), this);
        column->addWidget(none_);
    }

    void refresh() override {
        DocumentToolsModel& model = context_.model;
        const std::optional<LocalProject>& project = model.project();
        if (!project)
            return;
        build_->setEnabled(model.host().canEdit());
        const std::optional<std::string> drafted =
            DocumentToolsTexts::newControlsLine(project->edits);
        drafted_->setVisible(drafted.has_value());
        drafted_->setText(drafted ? formsText(*drafted) : QString());
        const std::vector<PDFField>& forms = project->inspection->forms;
        fields_->setVisible(!forms.empty());
        none_->setVisible(forms.empty());
        std::vector<std::pair<QString, QString>> entries;
        for (const PDFField& field : forms)
            entries.emplace_back(formsText(DocumentToolsTexts::fieldEntry(field)),
                                 formsText(field.id));
        toolsFillCombo(*picker_, entries, formsText(model.selectedField()));
        formsSetText(*label_, model.label());

        const PDFField* field = model.field();
        const bool buttons = field && field->buttonStates;
        const bool issue = buttons && field->stateIssue && !field->stateIssue->empty();
        issue_->setVisible(issue);
        issue_->setText(issue ? QStringLiteral("⚠ ") + formsText(*field->stateIssue) : QString());
        states_->setVisible(buttons && !field->buttonStates->empty());
        if (buttons) {
            std::vector<std::pair<QString, QString>> states{{tr("Choose a value"), QString()}};
            for (const std::string& state : *field->buttonStates)
                states.emplace_back(formsText(DocumentToolsTexts::stateEntry(state)),
                                    formsText(state));
            toolsFillCombo(*state_, states, formsText(model.buttonState()));
        }
        repair_->setEnabled(model.canRepairButtonState());
        apply_->setEnabled(model.canApplyFieldLabel());
        locked_->setVisible(!field || !field->editable);
    }

private:
    ToolsPaneContext context_;
    QPushButton* build_ = nullptr;
    QLabel* drafted_ = nullptr;
    QWidget* fields_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLineEdit* label_ = nullptr;
    QLabel* issue_ = nullptr;
    QWidget* states_ = nullptr;
    QComboBox* state_ = nullptr;
    QPushButton* repair_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* locked_ = nullptr;
    QLabel* none_ = nullptr;
};

// The entries of the Links tab's picker, as they stood when it was filled.
class LinkChoices final : public ChoiceListModel::Source {
public:
    explicit LinkChoices(LinkPickerView::Entries entries) : entries_(std::move(entries)) {}

    std::size_t size() const override { return entries_.size(); }
    std::string label(std::size_t row) const override { return entries_[row].first; }
    std::string value(std::size_t row) const override { return entries_[row].second; }

private:
    const LinkPickerView::Entries entries_;
};

// The Links tab: gives an existing link annotation a description.
class ToolsLinksPane final : public ToolsPane {
public:
    explicit ToolsLinksPane(const ToolsPaneContext& context) : context_(context) {
        setObjectName(QStringLiteral("tools.links"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(toolsHeading(tr("Make link purpose clear."), this));
        column->addWidget(toolsMuted(
            tr("Add a description to an existing link annotation. Also review its Link tag, "
               "accessible text, target and keyboard behavior. The app never opens destinations "
               "from your PDF."),
            this));
        links_ = new QWidget(this);
        QVBoxLayout* linkColumn = formsSection(*links_);
        picker_ = formsPicker(tr("Link"), "links.link", *links_, [this](const std::string& id) {
            context_.model.selectLink(id);
            context_.changed();
        });
        ChoiceListModel::install(*picker_);
        linkColumn->addWidget(picker_);
        label_ = formsLineEdit(tr("Link purpose"), tr("Link annotation description"), "links.label",
                               links_);
        connect(label_, &QLineEdit::textEdited, this, [this](const QString& text) {
            context_.model.setLinkLabel(text.toStdString());
            context_.changed();
        });
        linkColumn->addWidget(label_);
        // Return in the description applies it too, so a person describing hundreds of links
        // goes from one to the next without leaving the box; the sheet never sees that Return.
        label_->installEventFilter(this);
        apply_ = toolsButton(tr("Apply link description"), "links.apply", links_);
        connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
        linkColumn->addWidget(apply_, 0, Qt::AlignLeft);
        column->addWidget(links_);
        none_ = toolsMuted(tr("No link annotations were found."), this);
        column->addWidget(none_);
    }

    void refresh() override {
        DocumentToolsModel& model = context_.model;
        const std::optional<LocalProject>& project = model.project();
        if (!project)
            return;
        const std::vector<PDFLink>& links = project->inspection->links;
        links_->setVisible(!links.empty());
        none_->setVisible(links.empty());
        // Thousands of entries are handed to the picker only when one of them changed, and
        // their texts are made only for the rows it shows.
        if (const std::uint64_t generation = model.linkEntriesGeneration(); generation != filled_) {
            ChoiceListModel::show(*picker_,
                                  std::make_shared<const LinkChoices>(model.linkEntries()),
                                  model.selectedLink());
            filled_ = generation;
        } else {
            ChoiceListModel::select(*picker_, model.selectedLink());
        }
        formsSetText(*label_, model.linkLabel());
        apply_->setEnabled(model.canApplyLinkDescription());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != label_ || event->type() != QEvent::KeyPress)
            return ToolsPane::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        apply();
        return true;
    }

private:
    // After a description is taken the picker stands on the next link without one, whose
    // suggestion fills the box, selected, for the person to accept or type over.
    void apply() {
        if (!context_.model.canApplyLinkDescription()) {
            // Return in an empty box is not lost in silence: nothing here names this link.
            if (context_.model.host().canEdit() && label_->text().trimmed().isEmpty())
                context_.announce(tr("Type a description of where this link leads, then press "
                                     "Return.")
                                      .toStdString());
            return;
        }
        const std::optional<std::string> said = context_.model.applyLinkDescription();
        context_.changed();
        if (!said)
            return;
        context_.announce(*said);
        label_->setFocus(Qt::OtherFocusReason);
        label_->selectAll();
    }

    ToolsPaneContext context_;
    QWidget* links_ = nullptr;
    QComboBox* picker_ = nullptr;
    // The generation of the model's link entries the picker holds.
    std::optional<std::uint64_t> filled_;
    QLineEdit* label_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* none_ = nullptr;
};

} // namespace

ToolsPane* makeToolsFormsPane(const ToolsPaneContext& context) {
    return new ToolsFormsPane(context);
}

ToolsPane* makeToolsLinksPane(const ToolsPaneContext& context) {
    return new ToolsLinksPane(context);
}

} // namespace pelorin
